/*
 * Shows and hides its own object on game events and passes button taps on to the level manager. A
 * retry check can reveal it, while a progress change that meets the goal, or a reset, hides it.
 * Start puts the listeners in place first and hides the object last.
 */
#include "game/hud/AdRetryButton.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudAds.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(AdRetryButton) {
    type.Field("retryButton", &AdRetryButton::retryButton)
        .Field("continueButton", &AdRetryButton::continueButton);
}

void AdRetryButton::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    hud::Listen(*this, GameEvent::checkRetryButton, [this] { checkRetryButton(); });
    hud::Listen(*this, GameEvent::ResetGame, [this] { ResetGame(); });
    if (retryButton) CompmentHelper::SetButtonCall(&retryButton->transform(), [this] { clickretry(); });
    if (continueButton) CompmentHelper::SetButtonCall(&continueButton->transform(), [this] { clicknext(); });
    flushPercent();
    ResetGame();
}

void AdRetryButton::checkRetryButton() {
    const LaserManager* lm = LaserManager::instance;
    // It takes a reTryTime of at least 5, an unmet goal and no bullets left to show the panel.
    // Without a level config the bullet test is skipped.
    if (!lm || lm->reTryTime <= 4 || gameObject().activeSelf() || lm->IsPercentComplite()) return;
    if (lm->levelconfig && lm->levelconfig->BulletNum() > 0) return;
    gameObject().SetActive(true);
}

void AdRetryButton::clickretry() {
    // Nothing is read back from the ad call; the retry follows it either way.
    hud::HudAds::ShowRewardAd();
    if (LaserManager::instance) LaserManager::instance->Retry();
}

void AdRetryButton::clicknext() {
    if (LaserManager::instance) LaserManager::instance->Next(true);
}

void AdRetryButton::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    if (gameObject().activeSelf() && lm && lm->IsPercentComplite()) gameObject().SetActive(false);
}

void AdRetryButton::ResetGame() {
    gameObject().SetActive(false);
}

}  // namespace game
