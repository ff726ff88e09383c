/*
 * Builds a mesh once, on waking, from the outline and UV map of the slicer on the same object, and
 * hands it to a newly added mesh filter.
 */
#include "game/gameplay/TargetMesh.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/slicing/PieceMesh.hpp"
#include "engine/slicing/Slicer2D.hpp"

namespace game {

SHARDFALL_COMPONENT(TargetMesh) {}

void TargetMesh::Awake() {
    auto* slicer = GetComponent<engine::slicing::Slicer2D>();
    // A mesh filter already on the object means it has its picture, so that one is left as it is.
    if (!slicer || GetComponent<engine::MeshFilter>()) return;
    const auto outline = slicer->LocalOutline();
    if (outline.empty()) return;
    const engine::slicing::PieceMesh piece = engine::slicing::BuildPieceMesh(outline, slicer->uvMap());
    auto mesh = std::make_shared<engine::Mesh>();
    for (engine::Vec2 p : piece.positions) mesh->vertices.emplace_back(p, 0.0f);
    mesh->uv = piece.uvs;
    mesh->triangles = piece.indices;
    gameObject().AddComponent<engine::MeshFilter>().sharedMesh = std::move(mesh);
}

}  // namespace game
