/*
 * Start finds the scroll view among the object and its children; each FixedUpdate then closes part
 * of the gap. Without a scroll view the component removes itself.
 */
#include "game/scenes/ScrollRectSlowChange.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace game {

SHARDFALL_COMPONENT(ScrollRectSlowChange) {
    type.Field("targetToChange", &ScrollRectSlowChange::targetToChange);
}

void ScrollRectSlowChange::Start() {
    rect = gameObject().GetComponentInChildren<engine::ScrollRect>();
}

void ScrollRectSlowChange::FixedUpdate() {
    engine::ScrollRect* r = rect.get();
    if (!r) {
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    const float pos = r->horizontalNormalizedPosition();
    // Each step leaves 95 % of the gap, which alone would never close it, so the last bit is a
    // jump. From 0 to 1 that takes about 95 steps.
    if (std::fabs(pos - targetToChange) < 0.008f) {
        r->SetHorizontalNormalizedPosition(targetToChange);
        // Off at once: a second step before the end of the frame would move it again.
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    r->SetHorizontalNormalizedPosition(pos + (targetToChange - pos) * 0.05f);
}

}  // namespace game
