/*
 * Decides what appears when the bullets run out: the bullet offer or the plain retry button.
 * checkRetryButton is the one handler here that shows anything; RetryCountDownMask sends its event
 * when the mask has shrunk away, and RetryBulletsUI after a grant. The other event handlers only
 * hide. A tap goes to LaserManager's Retry.
 */
#include "game/hud/RetryButton.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudListen.hpp"
#include "game/hud/RetryBulletsUI.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(RetryButton) {
    type.Field("adAddBulletObj", &RetryButton::adAddBulletObj);
}

namespace {
int BulletsLeft(const LaserManager& lm) {
    // A level without a config counts as having no bullets.
    return lm.levelconfig ? lm.levelconfig->BulletNum() : 0;
}
}  // namespace

void RetryButton::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    hud::Listen(*this, GameEvent::checkRetryButton, [this] { checkRetryButton(); });
    hud::Listen(*this, GameEvent::ResetGame, [this] { resetGame(); });
    hud::Listen(*this, GameEvent::FlushBulletNum, [this] { FlushBulletNum(); });
    // Shares the bullet handler, since that also tests IsEnergyShooting.
    hud::Listen(*this, GameEvent::flushEnergyShooting, [this] { FlushBulletNum(); });
    CompmentHelper::SetButtonCall(&transform(), [this] { clickretry(); });
    flushPercent();
    resetGame();
}

void RetryButton::HideAll() {
    gameObject().SetActive(false);
    if (adAddBulletObj) adAddBulletObj->SetActive(false);
}

void RetryButton::SetOwnImage(bool on) {
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(on);
}

void RetryButton::checkRetryButton() {
    const LaserManager* lm = LaserManager::instance;
    // Nothing new is shown from the fifth reTryTime on, with bullets left, with this button
    // already up or on a complete level.
    if (!lm || lm->reTryTime > 4 || BulletsLeft(*lm) > 0 || gameObject().activeSelf() ||
        lm->IsPercentComplite())
        return;
    if (lm->adAddBulletTime != 0) {
        // An earlier offer may have left the image off, so it is turned on again before the plain
        // button shows.
        SetOwnImage(true);
        if (adAddBulletObj) adAddBulletObj->SetActive(false);
        gameObject().SetActive(true);
        return;
    }
    if (!adAddBulletObj) return;
    adAddBulletObj->SetActive(true);
    SetOwnImage(false);
    // Restarts the count each time, so the offer never resumes a half-finished one.
    if (auto* offer = adAddBulletObj->GetComponent<RetryBulletsUI>()) offer->StartShowUI();
}

void RetryButton::FlushBulletNum() {
    const LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    if (lm->IsPercentComplite() || lm->IsEnergyShooting() || BulletsLeft(*lm) > 0) HideAll();
}

void RetryButton::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    // While just the offer is up this object is inactive, and RetryBulletsUI hides itself through
    // its own flushPercent.
    if (gameObject().activeSelf() && lm && lm->IsPercentComplite()) HideAll();
}

void RetryButton::resetGame() {
    HideAll();
}

void RetryButton::clickretry() {
    if (LaserManager::instance) LaserManager::instance->Retry();
}

}  // namespace game
