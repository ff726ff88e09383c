/*
 * Shows a tip until it has been completed once, and saves that fact. checkShowTips begins it and
 * checkHideTips ends it for good; ShowTips and HideTips toggle the object in between without
 * changing that progress.
 */
#include "game/hud/ClickToBurstUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/data/GameDataSave.hpp"

namespace game {

SHARDFALL_COMPONENT(ClickToBurstUI) {}

namespace {
const engine::StaticReset kReset([] { ClickToBurstUI::ui = nullptr; });
}  // namespace

void ClickToBurstUI::Awake() {
    ui = this;
    TipedBurst = GameDataSave::GetBool(kSaveKey, false);
    gameObject().SetActive(isShowing);
}

void ClickToBurstUI::OnDestroy() {
    // Another instance may have taken over ui since, so it is cleared only by its current holder.
    if (ui == this) ui = nullptr;
}

void ClickToBurstUI::checkShowTips() {
    if (TipedBurst) return;
    gameObject().SetActive(true);
    isShowing = true;
}

void ClickToBurstUI::checkHideTips() {
    // If the tip was never shown, nothing is marked as done and it can still appear later.
    if (TipedBurst || !isShowing) return;
    gameObject().SetActive(false);
    TipedBurst = true;
    GameDataSave::SetBool(kSaveKey, true);
}

void ClickToBurstUI::ShowTips() {
    if (!TipedBurst && isShowing) gameObject().SetActive(true);
}

void ClickToBurstUI::HideTips() {
    if (isShowing) gameObject().SetActive(false);
}

}  // namespace game
