/*
 * Waits out a delay, then ramps a label's alpha from its start-up value to 0 or 1. The Add calls
 * attach a new component each time, Start samples the alpha, and Update runs the delay, the ramp
 * and the clean-up in that order.
 */
#include "game/hud/UITextFade.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(UITextFade) {
    type.Field("IsFadeOut", &UITextFade::IsFadeOut)
        .Field("sprite", &UITextFade::sprite)
        .Field("DelayTime", &UITextFade::DelayTime)
        .Field("AniTime", &UITextFade::AniTime);
}

namespace {
UITextFade& Setup(engine::Text& label, float time, float delayTime, bool out) {
    auto& fade = label.gameObject().AddComponent<UITextFade>();
    fade.sprite = &label;
    fade.IsFadeOut = out;
    fade.AniTime = time;
    fade.DelayTime = delayTime;
    return fade;
}
}  // namespace

UITextFade& UITextFade::AddFadeIn(engine::Text& label, float time, float delayTime) {
    return Setup(label, time, delayTime, false);
}

UITextFade& UITextFade::AddFadeOut(engine::Text& label, float time, float delayTime) {
    return Setup(label, time, delayTime, true);
}

void UITextFade::RemoveFade(engine::Text& label) {
    if (auto* fade = label.gameObject().GetComponent<UITextFade>()) engine::Destroy(fade);
}

void UITextFade::Start() {
    if (!sprite) {
        // Without a label a fade-out still hides the object, as a completed one would.
        if (IsFadeOut) gameObject().SetActive(false);
        engine::Destroy(this);
        return;
    }
    // Sampled before the delay runs, so a change of alpha during the delay does not move the
    // ramp's starting point.
    StartAlapha = sprite->color.a;
}

void UITextFade::Update() {
    if (!sprite) return;
    const float dt = engine::Time::deltaTime();
    if (DelayTime > 0) {
        // The frame that uses up the delay also returns, so the ramp begins on the next update.
        DelayTime -= dt;
        return;
    }
    AniTimeLeft += dt;
    const float S = StartAlapha, T = AniTime;
    if (AniTimeLeft < T) {
        // Fading in from 0.4 over 0.5 s, 0.25 s in gives 0.4 + 0.25 * 0.6 / 0.5 = 0.7.
        sprite->color.a = IsFadeOut ? S - (AniTimeLeft / T) * S : S + AniTimeLeft * (1 - S) / T;
        return;
    }
    sprite->color.a = IsFadeOut ? 0.0f : 1.0f;
    if (IsFadeOut) gameObject().SetActive(false);
    if (auto* first = gameObject().GetComponent<UITextFade>()) engine::Destroy(first);
    SetEnabled(false);
}

}  // namespace game
