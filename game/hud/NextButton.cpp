/*
 * Plays the clear sequence and takes the tap that leaves the level. flushPercent reacts to a
 * change of completion and starts a chain of delayed calls: ShowCaidai, then SetButtonVisible.
 * isButtonActive records the completion last seen, not whether the button is visible.
 */
#include "game/hud/NextButton.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/FuctionDelayRun.hpp"
#include "game/core/GameEvent.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(NextButton) {
    type.Field("waveEffect", &NextButton::waveEffect);
}

void NextButton::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    hud::Listen(*this, GameEvent::ResetGame, [this] { resetgame(); });
    CompmentHelper::SetButtonCall(&transform(), [this] { clicknext(); });
    if (waveEffect) waveEffect->SetActive(false);
    flushPercent();
}

void NextButton::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    const bool c = lm && lm->IsPercentComplite();
    // Repeated events at the same state stop here, or each would start the sequence again. The
    // flag starts true, so Start's call hides the button on a level not yet complete.
    if (c == isButtonActive) return;
    isButtonActive = c;
    if (!c) {
        gameObject().SetActive(false);
        return;
    }
    if (!waveEffect) {
        // Without its effect the sequence still runs, hosted on the widget itself.
        Invoke("ShowCaidai", 0.3f, [this] { ShowCaidai(); });
        return;
    }
    waveEffect->SetActive(true);
    // The button follows 2.0 s after this call, so 2.3 s after the clear; the wave is switched off
    // in between, at 1.0 s.
    FuctionDelayRun::DelayCall(*waveEffect, 0.3f, [this] { ShowCaidai(); });
    FuctionDelayRun::DelayCall(*waveEffect, 1.0f, [this] { disableWaveEffect(); });
}

void NextButton::ShowCaidai() {
    // A ribbon left from an earlier clear goes first, so that cdEffect tracks the one ribbon in
    // use.
    if (cdEffect) engine::Destroy(cdEffect.get());
    cdEffect.reset();
    // Completion may have been lost during the 0.3 s delay; then no ribbon or button follows,
    // though the shake still does.
    if (isButtonActive) {
        if (engine::GameObject* ribbon = TemplatePathConfig::Create(kRibbon)) {
            ribbon->transform().SetPosition(engine::Vec3{-8.33f, 2, -10});
            cdEffect = ribbon;
            FuctionDelayRun::DelayCall(*ribbon, 2.0f, [this] { SetButtonVisible(); });
        } else {
            // No ribbon to wait on: the button must still come, or the level could never be left.
            Invoke("SetButtonVisible", 2.0f, [this] { SetButtonVisible(); });
        }
    }
    if (LaserManager::instance) LaserManager::instance->AddShake();
}

void NextButton::SetButtonVisible() {
    gameObject().SetActive(true);
}

void NextButton::disableWaveEffect() {
    if (waveEffect) waveEffect->SetActive(false);
}

// Leaves isButtonActive alone; the next flushPercent brings it up to date.
void NextButton::resetgame() {
    gameObject().SetActive(false);
}

void NextButton::clicknext() {
    if (cdEffect) engine::Destroy(cdEffect.get());
    cdEffect.reset();
    disableWaveEffect();
    if (LaserManager::instance) LaserManager::instance->Next(false);
}

}  // namespace game
