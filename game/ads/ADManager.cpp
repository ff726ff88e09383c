/*
 * Decides when videos are requested and shown, and passes the work to the VideoAD on the same
 * object. Update counts down to initData, which finds that client, makes this manager the shared
 * instance, subscribes to the ad events and asks for the first videos. From then on the game
 * reaches it through those events or through instance.
 */
#include "game/ads/ADManager.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/ads/VideoAD.hpp"
#include "game/analytics/PlayDataManager.hpp"
#include "game/core/AdEvent.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameHandler.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(ADManager) {
    type.Field("rewardADPlayingNum", &ADManager::rewardADPlayingNum)
        .Field("TestModeType", &ADManager::TestModeType)
        .Field("waitInitFrame", &ADManager::waitInitFrame)
        .Field("RewardType", &ADManager::RewardType);
}

namespace {
// Puts the static members back to their starting values. A new static member needs its line here
// too, or it would keep its old value.
const engine::StaticReset kReset([] {
    ADManager::instance = nullptr;
    ADManager::insertADCoolTime = CoolTime(ADManager::kInsertADFirstWait);
    ADManager::showAdOnStart = false;
});

// The calls passed in hold a bare this pointer, so the handler is given its owner before it is
// registered.
void Listen(ADManager& owner, const char* event, std::function<void()> call) {
    auto h = std::make_shared<GameHandler>(std::move(call));
    h->SetOwner(owner);
    EventDispacher::GetInstance().addListener(event, h);
}
}  // namespace

void ADManager::Update() {
    // Runs initData once, on the Update that brings the count from 1 to 0; with the default of 30
    // that is the 30th.
    if (waitInitFrame > 0) {
        --waitInitFrame;
        if (waitInitFrame == 0) initData();
    }
    insertADCoolTime.Update(engine::Time::deltaTime());
    if (showAdOnStart && instance == this && videoAD && videoAD->IsRewardLoaded()) {
        // Cleared before showing, so the debug option makes a single attempt.
        showAdOnStart = false;
        CheckShowRewardAD(0);
    }
}

void ADManager::OnDestroy() {
    // A manager that is not the current one leaves the shared pointer alone when it goes.
    if (instance == this) instance = nullptr;
}

void ADManager::initData() {
    videoAD = GetComponent<VideoAD>();
    rewardADPlayingNum = RandomHelper::RangeInt(1, 3);
    TestModeType = 1;
    instance = this;
    Listen(*this, AdEvent::CheckShowInsertAD, [this] { CheckShowInsertAD(); });
    Listen(*this, AdEvent::RewardADLoad, [this] { RewardADLoad(); });
    RewardADLoad();
}

void ADManager::RewardADLoad() {
    if (!videoAD) return;
    videoAD->LoadFullScreenVideoAd();
    videoAD->LoadRewardAd();
}

void ADManager::CheckShowRewardAD(int vRewardType) {
    RewardType = vRewardType;
    checkPlayReward();
}

bool ADManager::checkPlayReward() {
    const int n = rewardADPlayingNum;
    const int m = TestModeType;
    // A positive TestModeType takes the place of the counter. initData sets it to 1, and while it
    // stays so a loaded video is shown whatever the counter holds, after which the counter moves
    // on.
    const int k = m <= 0 ? n : m;
    const bool loaded = videoAD && videoAD->IsRewardLoaded();
    if (k == 1 && loaded) {
        videoAD->ShowRewardAd();
        RewardPlayNumPP();
        return true;
    }
    if (m <= 0 && loaded) {
        videoAD->ShowRewardAd();
        return true;
    }
    if (PlayDataManager::Instance) PlayDataManager::Instance->Push(PlayerEvent::RewardADFailedLoaded);
    return false;
}

// Goes round 1, 2, 3 and back to 1; a value above 3 also returns to 1.
void ADManager::RewardPlayNumPP() {
    rewardADPlayingNum = rewardADPlayingNum >= 3 ? 1 : rewardADPlayingNum + 1;
}

// The event is sent in either case, but the play is recorded only when both the data manager and
// an instance exist. The type recorded is the one last given to CheckShowRewardAD.
void ADManager::RewardADReward() {
    EventDispacher::GetInstance().send(AdEvent::RewardADReward);
    if (PlayDataManager::Instance && instance)
        PlayDataManager::Instance->Push(PlayerEvent::RewardADShowEnd, PlayerEvent::RewardADType,
                                        instance->RewardType);
}

bool ADManager::IsNeedShowInsertAD() const {
    // Without a LaserManager there is no level to test, so the cool-down alone decides.
    if (LaserManager::instance && LaserManager::instance->level < kFirstInsertADLevel) return false;
    return insertADCoolTime.IsColdDown();
}

bool ADManager::ShowInsertAD() {
    engine::log::Info("ShowInsertAD");
    // Restarted before the client is checked, so a call without a client also begins a new wait.
    insertADCoolTime.ResetCoolTime(kInsertADCoolDown, 0);
    if (!videoAD) return false;
    videoAD->ShowFullScreenVideoAd();
    return true;
}

void ADManager::CheckShowInsertAD() {
    engine::log::Info("CheckShowInsertAD");
    if (IsNeedShowInsertAD()) ShowInsertAD();
}

}  // namespace game
