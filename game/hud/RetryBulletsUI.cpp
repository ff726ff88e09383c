/*
 * Runs the bullet offer: a count that holds back the retry element, and a video button that grants
 * bullets. RetryButton activates the offer and calls StartShowUI; Update then counts down and
 * swaps the number for the retry element. The offer hides itself once there are bullets again or
 * the level is complete.
 */
#include "game/hud/RetryBulletsUI.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudAds.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(RetryBulletsUI) {
    type.Field("retry", &RetryBulletsUI::retry)
        .Field("recount", &RetryBulletsUI::recount)
        .Field("videoButton", &RetryBulletsUI::videoButton);
}

void RetryBulletsUI::Awake() {
    // Ready until an offer starts, so a hidden offer counts nothing.
    recountCD.EndCoolDown();
}

void RetryBulletsUI::Start() {
    hud::Listen(*this, GameEvent::FlushBulletNum, [this] { FlushBulletNum(); });
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    if (videoButton) CompmentHelper::SetButtonCall(&videoButton->transform(), [this] { ShowRewardAD(); });
}

void RetryBulletsUI::WriteSecondsLeft() {
    if (!recount) return;
    const int left = static_cast<int>(std::ceil(recountCD.GetCoolTimeLeft()));
    // Rounding up shows 2.4 s left as 3 and 0.2 s as 1; the lower limit of 1 keeps a 0 from
    // appearing.
    std::string s = std::to_string(std::max(left, 1));
    if (recount->text != s) recount->SetText(std::move(s));
}

void RetryBulletsUI::StartShowUI() {
    recountCD.IntoCoolDown(0);
    if (retry) retry->SetActive(false);
    if (recount) recount->gameObject().SetActive(true);
    // Written at once so that the last offer's number does not linger until the next Update.
    WriteSecondsLeft();
}

void RetryBulletsUI::Update() {
    if (recountCD.IsColdDown()) return;
    recountCD.Update(engine::Time::deltaTime());
    // True just in the frame the count runs out, so the swap happens once; later frames return at
    // the top.
    if (recountCD.IsColdDown()) {
        if (retry) retry->SetActive(true);
        if (recount) recount->gameObject().SetActive(false);
        return;
    }
    WriteSecondsLeft();
}

void RetryBulletsUI::ShowRewardAD() {
    hud::HudAds::ShowRewardAd();
    LaserManager* lm = LaserManager::instance;
    // Raised before checkRetryButton is sent, because RetryButton reads it: once it is not 0,
    // running out of bullets brings the plain retry button instead of this offer.
    if (lm) lm->adAddBulletTime += 1;
    if (lm && lm->levelconfig) lm->levelconfig->AddBullet();
    EventDispacher::GetInstance().send(GameEvent::checkRetryButton);
}

void RetryBulletsUI::FlushBulletNum() {
    const LaserManager* lm = LaserManager::instance;
    if (lm && lm->levelconfig && lm->levelconfig->BulletNum() > 0) gameObject().SetActive(false);
}

void RetryBulletsUI::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    if (!gameObject().activeSelf() || !lm || !lm->IsPercentComplite()) return;
    gameObject().SetActive(false);
    // The count may already have revealed the retry element, so it is hidden along with the offer.
    if (retry) retry->SetActive(false);
}

}  // namespace game
