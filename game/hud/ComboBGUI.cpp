/*
 * Sets a background sprite's opacity from the combo and fades it out on request. Callers reach it
 * through the static instance: SetCombo and ResetAlpha set the opacity at once and cancel a
 * running fade, while BackToZeroAlpha only raises a flag that Update acts on frame by frame.
 * LastRate keeps the opacity last set, from which the fade goes on.
 */
#include "game/hud/ComboBGUI.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(ComboBGUI) {
    type.Field("spr", &ComboBGUI::spr);
}

namespace {
const engine::StaticReset kReset([] { ComboBGUI::instance = nullptr; });
}  // namespace

void ComboBGUI::Awake() {
    instance = this;
    if (!spr) spr = GetComponent<engine::SpriteRenderer>();
    hud::Listen(*this, GameEvent::ResetGame, [this] { ResetAlpha(); });
}

void ComboBGUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ComboBGUI::SetAlphaRate(float rate) {
    if (!spr) return;
    LastRate = rate;
    spr->color.a = rate;
    // A sprite this size costs a whole-screen blend even when it cannot be seen.
    spr->SetEnabled(rate > 0);
}

void ComboBGUI::SetCombo(int comboNum) {
    IsBackToZeroAlpha = false;
    // A combo of 150 gives 0.5 x 0.75 = 0.375.
    SetAlphaRate(std::min(static_cast<float>(comboNum) / 300.0f, 1.0f) * 0.75f);
}

void ComboBGUI::BackToZeroAlpha() {
    IsBackToZeroAlpha = true;
}

void ComboBGUI::ResetAlpha() {
    IsBackToZeroAlpha = false;
    SetAlphaRate(0);
}

void ComboBGUI::Update() {
    if (!IsBackToZeroAlpha || LastRate <= 0) return;
    // Counted in frames, as the fade was tuned.
    const float a = LastRate - 0.01f;
    // From the highest combo opacity, 0.75, the fade takes about 75 frames.
    if (a <= 0) {
        SetAlphaRate(0);
        IsBackToZeroAlpha = false;
        return;
    }
    SetAlphaRate(a);
}

}  // namespace game
