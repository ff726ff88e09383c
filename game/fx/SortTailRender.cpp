/*
 * Copies the SortLayerName string onto the renderer of TailObject at start, with the component's
 * own object as the fallback; a target that has no renderer is left as it is.
 */
#include "game/fx/SortTailRender.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Renderer.hpp"

namespace game {

SHARDFALL_COMPONENT(SortTailRender) {
    type.Field("SortLayerName", &SortTailRender::SortLayerName)
        .Field("TailObject", &SortTailRender::TailObject);
}

void SortTailRender::Start() {
    if (!TailObject) TailObject = &gameObject();
    // Our engine draws trails with its ordinary renderers.
    if (auto* r = TailObject->GetComponent<engine::Renderer>()) r->sortingLayer = SortLayerName;
}

}  // namespace game
