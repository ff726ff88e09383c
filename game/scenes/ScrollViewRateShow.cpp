/*
 * Start looks the ScrollRect up once and Update copies its position; while there is no scroll
 * view, MoveRate keeps its last value.
 */
#include "game/scenes/ScrollViewRateShow.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace game {

SHARDFALL_COMPONENT(ScrollViewRateShow) {
    type.Field("MoveRate", &ScrollViewRateShow::MoveRate);
}

void ScrollViewRateShow::Start() {
    scrollView = gameObject().GetComponentInChildren<engine::ScrollRect>();
}

void ScrollViewRateShow::Update() {
    if (auto* s = scrollView.get()) MoveRate = s->horizontalNormalizedPosition();
}

}  // namespace game
