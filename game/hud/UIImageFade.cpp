/*
 * Ramps an image's alpha between 0 and StartAlapha once a delay has run out. Setup reuses a fade
 * already on the object and restarts its clock, so a new request takes over the running one.
 * Update drives the ramp and hands over to Finish at the end.
 */
#include "game/hud/UIImageFade.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(UIImageFade) {
    type.Field("IsFadeOut", &UIImageFade::IsFadeOut)
        .Field("sprite", &UIImageFade::sprite)
        .Field("DelayTime", &UIImageFade::DelayTime)
        .Field("AniTime", &UIImageFade::AniTime)
        .Field("StartAlapha", &UIImageFade::StartAlapha);
}

namespace {
UIImageFade& Setup(engine::Image& image, float time, float delayTime, bool out) {
    auto& fade = image.gameObject().GetOrAddComponent<UIImageFade>();
    fade.sprite = &image;
    fade.IsFadeOut = out;
    fade.AniTime = time;
    fade.DelayTime = delayTime;
    fade.AniTimeLeft = 0;
    // Set at once because Update leaves the alpha alone during the delay.
    image.color.a = out ? 1.0f : 0.0f;
    return fade;
}
}  // namespace

UIImageFade& UIImageFade::AddFadeIn(engine::Image& image, float time, float delayTime) {
    return Setup(image, time, delayTime, false);
}

UIImageFade& UIImageFade::AddFadeOut(engine::Image& image, float time, float delayTime) {
    return Setup(image, time, delayTime, true);
}

void UIImageFade::RemoveFade(UIImageFade* fade) {
    if (!fade) return;
    if (auto* own = fade->gameObject().GetComponent<UIImageFade>()) engine::Destroy(own);
}

void UIImageFade::Start() {
    if (sprite) return;
    // With no image there is nothing to ramp, so a fade-out goes straight to its end result, the
    // hidden object.
    if (IsFadeOut) gameObject().SetActive(false);
    engine::Destroy(this);
}

void UIImageFade::Finish() {
    if (IsFadeOut) gameObject().SetActive(false);
    if (auto* first = gameObject().GetComponent<UIImageFade>()) engine::Destroy(first);
    SetEnabled(false);
}

void UIImageFade::Update() {
    if (!sprite) return;
    const float dt = engine::Time::deltaTime();
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    AniTimeLeft += dt;
    const float S = StartAlapha, T = AniTime;
    if (AniTimeLeft < T) {
        // With StartAlapha 0.8 and AniTime 0.5, 0.1 s in gives 0.64 on the way out and 0.16 on the
        // way in.
        sprite->color.a = IsFadeOut ? S * (1 - AniTimeLeft / T) : S * AniTimeLeft / T;
        return;
    }
    sprite->color.a = IsFadeOut ? 0 : S;
    Finish();
}

}  // namespace game
