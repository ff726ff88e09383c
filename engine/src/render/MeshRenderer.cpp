/*
 * Turns the mesh of the object's MeshFilter into world-space vertices in the frame's draw list.
 * Collect finds the filter, skips a missing or empty mesh, refuses a malformed one, then asks the
 * list for room and fills it in place.
 */
#include "engine/render/MeshRenderer.hpp"

#include <span>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"

namespace engine {

SHARDFALL_COMPONENT(MeshRenderer) {
    type.Field("shader", &MeshRenderer::shader)
        .Field("texture", &MeshRenderer::texture)
        .Field<std::string>("sortingLayer", &MeshRenderer::sortingLayer)
        .Field<int>("sortingOrder", &MeshRenderer::sortingOrder);
}

std::shared_ptr<Material> MeshRenderer::DefaultMaterial() const {
    return Material::Shared(shader.empty() ? shaders::kMesh : std::string_view(shader), texture);
}

void MeshRenderer::Collect(DrawList& out, const RenderView&) {
    // Kept between frames: looking the filter up walks the object's components.
    MeshFilter* filter = filter_.get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    if (!filter || !filter->sharedMesh) return;
    const Mesh& mesh = *filter->sharedMesh;
    if (mesh.triangles.empty()) return;
    // Must pass before the loop below, which reads uv and colors by vertex index without checking
    // their lengths.
    if (!mesh.IsValid()) {
        log::Error("mesh of {} is malformed: {} vertices, {} indices", name(), mesh.vertices.size(),
                   mesh.triangles.size());
        return;
    }
    const Transform& t = transform();
    const Affine2 m = t.LocalToWorld();
    const float z = t.position().z;
    DrawKey key = MakeKey();
    key.z = z;
    std::span<Vertex> verts =
        out.AddInPlace(key, sharedMaterial().get(), nullptr, mesh.vertices.size(), mesh.triangles);
    // Which optional streams the mesh has is settled once, not per vertex.
    const Vec3* from = mesh.vertices.data();
    const Vec2* uv = mesh.uv.empty() ? nullptr : mesh.uv.data();
    const Color* colors = mesh.colors.empty() ? nullptr : mesh.colors.data();
    for (std::size_t i = 0; i < verts.size(); ++i) {
        Vec2 p = m.Apply(from[i].xy());
        Vertex& v = verts[i];
        // The matrix is 2D, so depth goes around it: an object at z 5 and a mesh vertex at z 0.5
        // give 5.5, whatever the rotation or scale.
        v.position = {p.x, p.y, z + from[i].z};
        // A mesh without uv samples at 0,0, and one without colors is white.
        v.uv = uv ? uv[i] : Vec2{};
        v.color = colors ? colors[i] : Color::White();
    }
}

}  // namespace engine
