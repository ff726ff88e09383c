/*
 * Drives a flash from elapsed time. Start captures the scale and alpha, and Update works from
 * those captured values, not the last frame's, so the changes do not compound.
 */
#include "game/gameplay/GlowFade.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

SHARDFALL_COMPONENT(GlowFade) {
    type.Field("duration", &GlowFade::duration).Field("endScale", &GlowFade::endScale);
}

void GlowFade::Start() {
    startScale_ = transform().localScale();
    if (auto* spr = GetComponent<engine::SpriteRenderer>()) startAlpha_ = spr->color.a;
}

void GlowFade::Update() {
    elapsed_ += engine::Time::deltaTime();
    // A duration of zero or less counts as finished, so the first update removes the object
    // without dividing by zero.
    const float t = duration > 0 ? engine::Clamp01(elapsed_ / duration) : 1.0f;
    // Quick at first, easing out, like a flash.
    const float grow = 1 - (1 - t) * (1 - t);
    // Halfway through, t is 0.5 and grow 0.75, so an endScale of 1.8 gives a scale of 1.6 at half
    // the alpha.
    const float s = engine::Lerp(1, endScale, grow);
    transform().SetLocalScale({startScale_.x * s, startScale_.y * s, startScale_.z});
    if (auto* spr = GetComponent<engine::SpriteRenderer>()) spr->color.a = startAlpha_ * (1 - t);
    if (t >= 1) {
        // Disabled first, so that no further update is due while the removal is pending.
        SetEnabled(false);
        engine::Destroy(&gameObject());
    }
}

}  // namespace game
