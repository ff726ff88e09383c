/*
 * Ramps a sprite's alpha from the value it has at start-up to 0 or 1. The Add calls attach and
 * fill a component, Start records the opening alpha, and Update advances the clock until the
 * component ends itself.
 */
#include "game/hud/SpriteFade.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(SpriteFade) {
    type.Field("IsFadeOut", &SpriteFade::IsFadeOut)
        .Field("sprite", &SpriteFade::sprite)
        .Field("AniTime", &SpriteFade::AniTime);
}

namespace {
SpriteFade& Setup(engine::SpriteRenderer& sprite, float time, bool out) {
    auto& fade = sprite.gameObject().AddComponent<SpriteFade>();
    fade.sprite = &sprite;
    fade.IsFadeOut = out;
    fade.AniTime = time;
    return fade;
}
}  // namespace

SpriteFade& SpriteFade::AddFadeIn(engine::SpriteRenderer& sprite, float time) {
    return Setup(sprite, time, false);
}

SpriteFade& SpriteFade::AddFadeOut(engine::SpriteRenderer& sprite, float time) {
    return Setup(sprite, time, true);
}

void SpriteFade::RemoveFade(engine::SpriteRenderer& sprite) {
    if (auto* fade = sprite.gameObject().GetComponent<SpriteFade>()) engine::Destroy(fade);
}

void SpriteFade::Start() {
    if (!sprite) {
        engine::Destroy(this);
        return;
    }
    StartAlapha = sprite->color.a;
}

void SpriteFade::Update() {
    if (!sprite) return;
    AniTimeLeft += engine::Time::deltaTime();
    const float S = StartAlapha, T = AniTime;
    if (AniTimeLeft < T) {
        // A fade-in covers only the alpha still lacking: from 0.4, half way through AniTime gives
        // 0.4 + 0.5 * 0.6 = 0.7.
        sprite->color.a = IsFadeOut ? S - (AniTimeLeft / T) * S : S + AniTimeLeft * (1 - S) / T;
        return;
    }
    // An AniTime of 0 lands here on the first update, so the division above never sees it.
    sprite->color.a = IsFadeOut ? 0.0f : 1.0f;
    if (auto* first = gameObject().GetComponent<SpriteFade>()) engine::Destroy(first);
    // The lookup may return another fade when the object holds several; switching off ends this
    // one's updates too.
    SetEnabled(false);
}

}  // namespace game
