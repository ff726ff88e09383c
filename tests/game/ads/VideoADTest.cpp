/*
 * Plays the ad network's part against VideoAD and checks its requests, log lines, events and
 * rewards. InitialisedManager sends the first request of each kind, and a Deliver call answers the
 * newest one with a fake video that counts its shows. Closing, verification and completion then
 * arrive through the video's play listener, while load errors go to the listener of the request.
 * Events are recorded and the log is cleared only after the setup, so that the checks see just the
 * calls under test.
 */
#include <gtest/gtest.h>

#include "AdsFixture.hpp"
#include "engine/ui/Text.hpp"

namespace {

using game::VideoAD;

TEST_F(AdsTest, ShowingWithNothingLoadedOnlyLogs) {
    auto& m = InitialisedManager();
    VideoAD& ad = *m.videoAD;
    RecordEvents();
    log_.Clear();
    ad.ShowRewardAd();
    EXPECT_EQ(log_.Count("请先加载广告"), 1u);
    EXPECT_FALSE(ad.IsRewardLoaded());
    ad.ShowFullScreenVideoAd();
    ad.HideFullScreenVideoAd();
    // The show and the hide of a full-screen video each log the same line, which brings the count
    // from 1 to 3.
    EXPECT_EQ(log_.Count("请先加载广告"), 3u);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsTest, AShownFullScreenVideoIsForgottenUntilTheNextLoads) {
    auto& m = InitialisedManager();
    VideoAD& ad = *m.videoAD;
    auto video = net->DeliverFullScreen();
    ad.ShowFullScreenVideoAd();
    EXPECT_EQ(video->shows, 1);
    log_.Clear();
    // The client let go of the video when it was shown, so this call logs and the show count stays
    // at 1.
    ad.ShowFullScreenVideoAd();
    EXPECT_EQ(log_.Count("请先加载广告"), 1u);
    EXPECT_EQ(video->shows, 1);

    video->play->OnAdClose();  // a closed video asks for the next one
    // One request from the initialisation and one from the close.
    EXPECT_EQ(net->fullScreenRequests.size(), 2u);
    auto next = net->DeliverFullScreen();
    ad.ShowFullScreenVideoAd();
    EXPECT_EQ(next->shows, 1);
}

TEST_F(AdsTest, ARewardedVideoClosedEarlyGivesNothingAndAsksForAnother) {
    auto& lm = IdleGameManager(4);
    auto& m = InitialisedManager();
    auto video = net->DeliverReward();
    RecordEvents();
    m.videoAD->ShowRewardAd();
    video->play->OnAdShow();
    video->play->OnAdClose();
    EXPECT_EQ(lm.EnergyFromAD, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(net->rewardRequests.size(), 2u);
    EXPECT_TRUE(m.videoAD->IsRewardLoaded()) << "a shown rewarded video stays until a newer one loads";
}

TEST_F(AdsTest, OnlyTheCompletionGrantsTheReward) {
    auto& lm = IdleGameManager(4);
    auto& m = InitialisedManager();
    auto video = net->DeliverReward();
    // Starts at 3 so that the completion has to wrap the counter to 1, while the failed
    // verification must leave it at 3.
    m.rewardADPlayingNum = 3;
    RecordEvents();
    log_.Clear();
    video->play->OnRewardVerify(false, 3, "金币");
    EXPECT_TRUE(log_.Contains("verify:False amount:3 name:金币"));
    EXPECT_EQ(lm.EnergyFromAD, 0);
    EXPECT_EQ(m.rewardADPlayingNum, 3);
    EXPECT_TRUE(events.empty());

    video->play->OnVideoComplete();
    EXPECT_EQ(lm.EnergyFromAD, lm.EnergyMax);
    EXPECT_FLOAT_EQ(lm.GetEnergyRate(), 1.0f);
    EXPECT_EQ(m.rewardADPlayingNum, 1);
    EXPECT_EQ(events, std::vector<std::string>{"GE_FlushEnergy"});
}

TEST_F(AdsTest, LoadErrorsRetryThirtyTimesThenRestUntilTheNextRequest) {
    auto& m = InitialisedManager();
    ASSERT_EQ(net->rewardRequests.size(), 1u);
    log_.Clear();
    // Each error goes to the newest listener, the one its previous retry created. The first 30
    // errors each start a request and the 31st starts none.
    for (int i = 0; i < 31; ++i) net->rewardRequests.back()->OnError(-1, "no fill");
    EXPECT_EQ(net->rewardRequests.size(), 31u) << "the first request and 30 retries";
    EXPECT_EQ(log_.Count("OnRewardError: no fill"), 31u);
    EXPECT_EQ(VideoAD::tryNum_LoadRewardAd, 30);

    // The count is still at its limit of 30, so this request goes out as number 32 but its error
    // brings no retry.
    m.videoAD->LoadRewardAd();  // a later request still gets its one attempt
    net->rewardRequests.back()->OnError(-1, "no fill");
    EXPECT_EQ(net->rewardRequests.size(), 32u);

    net->DeliverReward();  // cached: the count starts again
    EXPECT_EQ(VideoAD::tryNum_LoadRewardAd, 0);
    // With the count back at 0 an error is retried again, which makes request 33.
    net->rewardRequests.back()->OnError(-1, "no fill");
    EXPECT_EQ(net->rewardRequests.size(), 33u);

    // Full-screen requests count on their own.
    for (int i = 0; i < 31; ++i) net->fullScreenRequests.back()->OnError(-1, "timeout");
    // All 30 retries are available here although the rewarded side has used its own.
    EXPECT_EQ(net->fullScreenRequests.size(), 31u);
    EXPECT_EQ(log_.Count("OnFullScreenError: timeout"), 31u);
}

TEST_F(AdsTest, StatusTextFollowsTheRewardedFlowWhenTheSceneHasOne) {
    auto& canvas = engine::GameObject::Create("Canvas");
    // The label exists before the manager is initialised, so the first request can already write
    // to it.
    auto& label = engine::GameObject::Create("TestText", &canvas.transform()).AddComponent<engine::Text>();
    InitialisedManager();
    EXPECT_EQ(label.text, "RewardVideoAdListener");
    net->rewardRequests.back()->OnError(3, "no fill");
    EXPECT_EQ(label.text, "RewardVideoAdListener") << "the retry's new listener writes last";
    net->DeliverReward();
    // DeliverReward reports the load first and the cached state second, so the later text remains.
    EXPECT_EQ(label.text, "OnRewardVideoCached");
}

}  // namespace
