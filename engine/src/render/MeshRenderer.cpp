#include "engine/render/MeshRenderer.hpp"

#include <vector>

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
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    const Mesh& mesh = *filter->sharedMesh;
    if (mesh.triangles.empty()) return;
    if (!mesh.IsValid()) {
        log::Error("mesh of {} is malformed: {} vertices, {} indices", name(), mesh.vertices.size(),
                   mesh.triangles.size());
        return;
    }
    Affine2 m = transform().LocalToWorld();
    float z = transform().position().z;
    thread_local std::vector<Vertex> verts;
    verts.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        Vec2 p = m.Apply(mesh.vertices[i].xy());
        verts[i] = {{p.x, p.y, z + mesh.vertices[i].z},
                    mesh.uv.empty() ? Vec2{} : mesh.uv[i],
                    mesh.colors.empty() ? Color::White() : mesh.colors[i]};
    }
    DrawKey key = MakeKey();
    key.z = z;
    out.Add(key, sharedMaterial().get(), nullptr, verts, mesh.triangles);
}

}  // namespace engine
