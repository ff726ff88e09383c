/*
 * Shrinks this object to nothing when the bullets run out, then sends checkRetryButton so that
 * RetryButton shows its choice; a clear makes it grow back instead. The states run from RetryHold
 * through RetryCountDown to RetryButtonShow, and on a clear through RetryBack to NextButtonShow.
 * Event handlers start each animation and Update finishes it. New bullets or a reset return to
 * RetryHold, the one state from which a countdown can start.
 */
#include "game/hud/RetryCountDownMask.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(RetryCountDownMask) {
    type.Field("maxScale", &RetryCountDownMask::maxScale);
}

void RetryCountDownMask::Start() {
    hud::Listen(*this, GameEvent::flushEnergyShooting, [this] { FlushBulletNum(); });
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    hud::Listen(*this, GameEvent::FlushBulletNum, [this] { FlushBulletNum(); });
    hud::Listen(*this, GameEvent::ResetGame, [this] { ResetGame(); });
    SetEnabled(false);
    // The level start's reset was sent before this widget listened; the panel starts hidden.
    ResetGame();
}

void RetryCountDownMask::SetPanelActive(bool on) {
    // The panel is the parent object, so this mask is hidden and shown along with it.
    if (engine::GameObject* panel = gameObject().parent()) panel->SetActive(on);
}

bool RetryCountDownMask::IsPanelShown() const {
    const engine::GameObject* panel = gameObject().parent();
    return panel && panel->activeSelf();
}

void RetryCountDownMask::SetScale(float s) {
    transform().SetLocalScale({s, s, 1});
}

void RetryCountDownMask::FlushBulletNum() {
    const LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    // A missing config does not count as out of bullets here, unlike in RetryButton's BulletsLeft.
    const bool outOfBullets = !lm->IsPercentComplite() && !lm->IsEnergyShooting() && lm->levelconfig &&
                              lm->levelconfig->BulletNum() <= 0;
    if (outOfBullets) {
        StartCountDown();
        return;
    }
    SetPanelActive(false);
    state = RetryCountState::RetryHold;
}

void RetryCountDownMask::StartCountDown() {
    // Further bullet events during or after a countdown must not start it over.
    if (state != RetryCountState::RetryHold) return;
    countDownCD.IntoCoolDown(0);
    countDownWaitCD.IntoCoolDown(0);
    SetPanelActive(true);
    SetScale(maxScale);
    SetEnabled(true);
    isBackUP = false;
    state = RetryCountState::RetryCountDown;
}

void RetryCountDownMask::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    // RetryBack and NextButtonShow are left out, so repeated events do not restart the growth.
    if ((state == RetryCountState::RetryCountDown || state == RetryCountState::RetryButtonShow) &&
        lm->IsPercentComplite())
        StartBackUp();
}

void RetryCountDownMask::StartBackUp() {
    if (!IsPanelShown()) return;
    backUPCD.IntoCoolDown(0);
    isBackUP = true;
    // Growth starts from the present scale, so a clear halfway through the countdown causes no
    // jump.
    scaleBackupStart = transform().localScale().x;
    SetEnabled(true);
    state = RetryCountState::RetryBack;
}

void RetryCountDownMask::ResetGame() {
    SetPanelActive(false);
    state = RetryCountState::RetryHold;
}

void RetryCountDownMask::Update() {
    const float dt = engine::Time::deltaTime();
    if (state == RetryCountState::RetryCountDown) {
        countDownWaitCD.Update(dt);
        // The shrinking waits for this first cooldown; the mask stays at maxScale until then.
        if (!countDownWaitCD.IsColdDown()) return;
        countDownCD.Update(dt);
        // With maxScale 10, a rate of 0.25 gives 7.5 and a rate of 1 gives 0. The lower limit
        // keeps the scale from turning negative, which would mirror the mask.
        const float s = std::max(maxScale + (0 - maxScale) * countDownCD.GetRate(), 0.0f);
        SetScale(s);
        if (s <= 0) {
            EventDispacher::GetInstance().send(GameEvent::checkRetryButton);
            SetEnabled(false);
            state = RetryCountState::RetryButtonShow;
        }
    } else if (state == RetryCountState::RetryBack) {
        backUPCD.Update(dt);
        // From 4 towards a maxScale of 10, a rate of 0.5 gives 7; the upper limit prevents
        // overshoot.
        const float s =
            std::min(scaleBackupStart + (maxScale - scaleBackupStart) * backUPCD.GetRate(), maxScale);
        SetScale(s);
        if (s >= maxScale) {
            SetEnabled(false);
            state = RetryCountState::NextButtonShow;
        }
    } else {
        // ResetGame and FlushBulletNum change the state without disabling the component, so an
        // interrupted animation is switched off here.
        SetEnabled(false);
    }
}

}  // namespace game
