/*
 * Writes `c1` into the mesh renderer's shared material at Start, and does nothing when the object
 * has no renderer or the renderer has no material.
 */
#include "game/fx/SetMeshColor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

SHARDFALL_COMPONENT(SetMeshColor) {
    type.Field("c1", &SetMeshColor::c1);
}

void SetMeshColor::Start() {
    auto* mr = GetComponent<engine::MeshRenderer>();
    if (!mr) return;
    if (const auto& m = mr->sharedMaterial()) m->SetColor(c1);
}

}  // namespace game
