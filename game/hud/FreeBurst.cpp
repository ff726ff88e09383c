/*
 * Shows or hides the video offer as the level goes in and out of completion. Each
 * FlushClickpercent event re-reads that state from LaserManager, and flushPercent acts just when
 * it differs from isButtonActive: completion schedules the show, and losing it cancels the show
 * and hides the object.
 */
#include "game/hud/FreeBurst.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudAds.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(FreeBurst) {
    type.Field("videoButton", &FreeBurst::videoButton);
}

void FreeBurst::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    if (videoButton) CompmentHelper::SetButtonCall(&videoButton->transform(), [this] { ShowRewardedAd(); });
    flushPercent();
}

void FreeBurst::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    const bool c = lm && lm->IsPercentComplite();
    // isButtonActive starts true, so Start's call on a level not yet complete counts as a change
    // and hides the offer.
    if (c == isButtonActive) return;
    isButtonActive = c;
    if (c)
        Invoke("ShowThis", kShowDelay, [this] { ShowThis(); });
    else {
        // A show still pending from the last clear must not pop up over the new level.
        CancelInvoke("ShowThis");
        gameObject().SetActive(false);
    }
}

void FreeBurst::ShowThis() {
    gameObject().SetActive(true);
}

void FreeBurst::SetButtonVisible() {
    gameObject().SetActive(true);
}

void FreeBurst::ShowRewardedAd() {
    hud::HudAds::ShowRewardAd();
    hud::HudAds::RewardPlayNumPP();
}

}  // namespace game
