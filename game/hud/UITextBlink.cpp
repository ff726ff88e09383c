/*
 * Swings a label's alpha down and up in alternating legs, each direction with its own duration.
 * Start picks the first direction from the label's alpha. Update flips it at the end of a leg and
 * records the alpha reached as the start of the next.
 */
#include "game/hud/UITextBlink.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(UITextBlink) {
    type.Field("sprite", &UITextBlink::sprite)
        .Field("DelayTime", &UITextBlink::DelayTime)
        .Field("FadeInTime", &UITextBlink::FadeInTime)
        .Field("FadeOutTime", &UITextBlink::FadeOutTime)
        .Field("MinAlpha", &UITextBlink::MinAlpha);
}

UITextBlink& UITextBlink::AddBlink(engine::Text& label, float OutTime, float InTime, float delayTime) {
    auto& blink = label.gameObject().AddComponent<UITextBlink>();
    blink.sprite = &label;
    blink.FadeOutTime = OutTime;
    blink.FadeInTime = InTime;
    blink.DelayTime = delayTime;
    return blink;
}

void UITextBlink::RemoveBlink(engine::Text& label) {
    if (auto* blink = label.gameObject().GetComponent<UITextBlink>()) engine::Destroy(blink);
}

void UITextBlink::Start() {
    if (!sprite) sprite = GetComponent<engine::Text>();
    if (!sprite) return;
    StartAlapha = sprite->color.a;
    // A label that starts invisible fades in first; any other alpha fades out first.
    IsFadeOut = StartAlapha != 0;
}

void UITextBlink::Update() {
    if (!sprite) return;
    const float dt = engine::Time::deltaTime();
    if (DelayTime > 0) {
        DelayTime -= dt;
        return;
    }
    AniTimeLeft += dt;
    const float T = IsFadeOut ? FadeOutTime : FadeInTime;
    if (AniTimeLeft < T) {
        // Fading from 1 to a MinAlpha of 0.2 over 0.5 s, 0.25 s in gives 1 - 0.5 * 0.8 = 0.6.
        const float a = IsFadeOut ? StartAlapha - (AniTimeLeft / T) * (StartAlapha - MinAlpha)
                                  : StartAlapha + AniTimeLeft * (1 - StartAlapha) / T;
        // The clamp matters for a first fade-in from 0: the label holds MinAlpha until the ramp
        // passes it.
        sprite->color.a = std::max(a, MinAlpha);
        return;
    }
    sprite->color.a = IsFadeOut ? MinAlpha : 1.0f;
    AniTimeLeft = 0;
    IsFadeOut = !IsFadeOut;
    StartAlapha = sprite->color.a;
}

}  // namespace game
