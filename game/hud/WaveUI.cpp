/*
 * Flashes an image on each PopPointNum event: StartBlink resets the state and switches updates on,
 * and Update holds, fades and switches itself off again.
 */
#include "game/hud/WaveUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(WaveUI) {
    type.Field("spr", &WaveUI::spr);
}

void WaveUI::Awake() {
    if (!spr) spr = GetComponent<engine::Image>();
    hud::ListenInt(*this, GameEvent::PopPointNum, [this](int p) { complitePercent(p); });
}

void WaveUI::complitePercent(int /*p*/) {
    StartBlink();
}

void WaveUI::StartBlink() {
    isStartBlink = true;
    SetAlphaRate(0);
    // A finished flash has disabled the component, so it must be enabled again; an event during a
    // flash restarts it from full alpha.
    SetEnabled(true);
    Rate = 0;
    lastTime.IntoCoolDown(0);
}

void WaveUI::SetAlphaRate(float rate) {
    if (!spr) return;
    spr->color.a = 1 - rate;
    spr->SetEnabled(rate < 1);  // nothing to draw once faded out
}

void WaveUI::Update() {
    if (!isStartBlink) return;
    lastTime.Update(engine::Time::deltaTime());
    if (!lastTime.IsColdDown()) return;
    // Counted in frames, as the flash was tuned.
    Rate += 0.02f;
    // Steps of 0.02 take about 50 frames, roughly one second at 50 frames a second.
    if (Rate > 1) {
        Rate = 1;
        SetAlphaRate(Rate);
        isStartBlink = false;
        SetEnabled(false);
        return;
    }
    SetAlphaRate(Rate);
}

}  // namespace game
