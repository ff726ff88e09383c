/*
 * Answers the ShowWaveEffect event by creating the wave template, behind a cooldown that Update
 * advances.
 */
#include "game/hud/WaveEffectUI.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameEvent.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(WaveEffectUI) {}

void WaveEffectUI::Start() {
    hud::Listen(*this, GameEvent::ShowWaveEffect, [this] { ShowWaveEffect(); });
}

void WaveEffectUI::Update() {
    aniCd.Update(engine::Time::deltaTime());
}

void WaveEffectUI::ShowWaveEffect() {
    // A request that comes before the cooldown has run out is dropped, not queued for later.
    if (!aniCd.IsColdDown()) return;
    aniCd.IntoCoolDown(0);
    TemplatePathConfig::Create(kWave);
}

}  // namespace game
