/*
 * Keeps the icon, the burst button and the charged effect in step with the laser manager's energy.
 * Events lead to two refreshes: flushEnergyShooting handles entering and leaving a burst,
 * flushEnergy handles the gauge and calls the former first, so a burst takes precedence. The state
 * field remembers what is on display, so the icon and button are switched only when it changes.
 * Clicks go the other way, as an event or a request for a reward ad.
 */
#include "game/hud/chargeUI.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/ClickToBurstUI.hpp"
#include "game/hud/HudAds.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/SpriteHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(chargeUI) {
    type.Field("icon", &chargeUI::icon)
        .Field("chargedEffect", &chargeUI::chargedEffect)
        .Field("clickButton", &chargeUI::clickButton);
}

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void chargeUI::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { FlushClickpercent(); });
    hud::Listen(*this, GameEvent::flushEnergyShooting, [this] { flushEnergyShooting(); });
    hud::Listen(*this, GameEvent::FlushEnergy, [this] { flushEnergy(); });
    hud::Listen(*this, GameEvent::ResetGame, [this] { ResetGame(); });
    if (clickButton) CompmentHelper::SetButtonCall(&clickButton->transform(), [this] { clickUseEnergy(); });
    if (icon) CompmentHelper::SetButtonCall(&icon->transform(), [this] { clickRewardAD(); });
    // The first display is read directly from the manager, without waiting for an event.
    flushEnergyShooting();
    flushEnergy();
}

void chargeUI::flushEnergyShooting() {
    const LaserManager* lm = LaserManager::instance;
    const bool shooting = lm && lm->IsEnergyShooting();
    if (shooting && state != chargeState::shooting) {
        if (icon) icon->gameObject().SetActive(false);
        Show(clickButton, false);
        state = chargeState::shooting;
        Show(chargedEffect, true);
        if (LevelConfig::instance) LevelConfig::instance->ChangeSPr(true);
    } else if (!shooting && state == chargeState::shooting) {
        if (LevelConfig::instance) LevelConfig::instance->ChangeSPr(false);
        // The state must leave shooting before the call below: flushEnergy calls back into this
        // method, which would otherwise take this branch again without end. As unknow matches
        // neither gauge state, flushEnergy then redraws in full.
        state = chargeState::unknow;
        flushEnergy();
    }
}

void chargeUI::flushEnergy() {
    flushEnergyShooting();
    if (state == chargeState::shooting) return;
    const LaserManager* lm = LaserManager::instance;
    const float r = lm ? lm->GetEnergyRate() : 0;
    // The comparison is exact: a rate of 0.99 still counts as charging, and so does a missing
    // manager, which gives 0.
    if (r != 1.0f && state != chargeState::charging) {
        if (icon) {
            icon->gameObject().SetActive(true);
            SpriteHelper::ChangeTextrue(kVideoIcon, *icon);
        }
        Show(clickButton, false);
        state = chargeState::charging;
    }
    if (r == 1.0f && state != chargeState::chargMax) {
        state = chargeState::chargMax;
        if (icon) icon->gameObject().SetActive(false);
        Show(clickButton, true);
        if (ClickToBurstUI::ui) ClickToBurstUI::ui->checkShowTips();
    }
    // Leaving a burst does not hide the effect itself, so each pass outside a burst does it here.
    Show(chargedEffect, false);
}

void chargeUI::ResetGame() {
    gameObject().SetActive(true);
    if (ClickToBurstUI::ui) ClickToBurstUI::ui->ShowTips();
}

void chargeUI::FlushClickpercent() {
    const LaserManager* lm = LaserManager::instance;
    // Once hidden, the object ignores further events of this kind until ResetGame shows it again.
    if (!gameObject().activeSelf() || !lm || !lm->IsPercentComplite()) return;
    gameObject().SetActive(false);
    if (ClickToBurstUI::ui) ClickToBurstUI::ui->HideTips();
}

void chargeUI::clickUseEnergy() {
    // The display is not touched here; it changes when a later refresh finds the manager shooting.
    EventDispacher::GetInstance().send(GameEvent::clickUseEnergy);
    if (ClickToBurstUI::ui) ClickToBurstUI::ui->checkHideTips();
}

void chargeUI::clickRewardAD() {
    hud::HudAds::ShowRewardAd();
}

}  // namespace game
