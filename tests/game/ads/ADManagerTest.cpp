/*
 * Drives an ADManager and its VideoAD client over a fake ad network and checks when ads are
 * requested and when one is shown. Tests deliver loaded videos by hand, send AdEvent messages or
 * call the manager, then read the show counts and the reward counter. The manager needs 30 frames
 * to initialise; the first test steps through them itself and the others use InitialisedManager.
 * The insert cool-down is static, so the tests that depend on it set it before sending the event.
 */
#include <gtest/gtest.h>

#include "AdsFixture.hpp"

namespace {

using game::ADManager;

TEST_F(AdsTest, StartsOnTheThirtiethFrameAndRequestsBothKinds) {
    auto& o = engine::GameObject::Create("ADManager");
    o.AddComponent<game::VideoAD>();
    auto& m = o.AddComponent<ADManager>();
    // Sending the event after each of the first 29 frames proves that the manager isn't listening
    // yet: a request would show up in the lists checked below.
    for (int frame = 1; frame <= 29; ++frame) {
        Frames(1);
        game::EventDispacher::GetInstance().send(game::AdEvent::RewardADLoad);  // not heard yet
    }
    EXPECT_EQ(ADManager::instance, nullptr);
    EXPECT_TRUE(net->rewardRequests.empty());
    EXPECT_TRUE(net->fullScreenRequests.empty());

    Frames(1);
    EXPECT_EQ(ADManager::instance, &m);
    EXPECT_EQ(m.TestModeType, 1);
    // The starting counter may be any of 1, 2 or 3, so only its range is checked.
    EXPECT_GE(m.rewardADPlayingNum, 1);
    EXPECT_LE(m.rewardADPlayingNum, 3);
    EXPECT_EQ(net->rewardRequests.size(), 1u);
    EXPECT_EQ(net->fullScreenRequests.size(), 1u);

    // One load event asks for both kinds, which takes each list from one request to two.
    game::EventDispacher::GetInstance().send(game::AdEvent::RewardADLoad);
    EXPECT_EQ(net->rewardRequests.size(), 2u);
    EXPECT_EQ(net->fullScreenRequests.size(), 2u);
}

TEST_F(AdsTest, SlotsAskForWhatTheGameOffers) {
    InitialisedManager();
    ASSERT_EQ(net->slots.size(), 2u);
    const auto& fullScreen = net->slots[0];  // the full-screen request goes first
    const auto& reward = net->slots[1];
    EXPECT_EQ(reward.rewardName, "金币");
    EXPECT_EQ(reward.rewardAmount, 3);
    EXPECT_EQ(reward.userId, "user123");
    EXPECT_EQ(reward.mediaExtra, "media_extra");
    for (const auto* s : {&reward, &fullScreen}) {
        EXPECT_TRUE(s->supportDeepLink);
        EXPECT_EQ(s->imageWidth, 1080);
        EXPECT_EQ(s->imageHeight, 1920);
        EXPECT_EQ(s->orientation, engine::sdk::AdOrientation::Vertical);
    }
    EXPECT_TRUE(fullScreen.rewardName.empty());
}

TEST_F(AdsTest, InterstitialNeverBeforeLevelThirteenNorWithinTheCoolDown) {
    struct Case {
        int level;  // 0: no game manager
        float elapsed;
        bool shown;
    };
    // The rows sit on both sides of the limits: level 12 against 13, and 179 seconds against 180.
    // Without a game manager there is no level to hold the ad back.
    const Case cases[] = {{12, 180, false}, {1, 1000, false}, {13, 180, true},
                          {13, 179, false}, {40, 180, true},  {0, 180, true}};
    auto& m = InitialisedManager();
    for (const auto& c : cases) {
        game::LaserManager* lm = c.level > 0 ? &IdleGameManager(c.level) : nullptr;
        // A new video for each case, so its show count starts at 0 whatever the case before did.
        auto ad = net->DeliverFullScreen();
        ADManager::insertADCoolTime.ResetCoolTime(180, c.elapsed);
        game::EventDispacher::GetInstance().send(game::AdEvent::CheckShowInsertAD);
        EXPECT_EQ(ad->shows, c.shown ? 1 : 0) << "level " << c.level << ", " << c.elapsed << " s";
        if (lm) {
            // The frame lets the removal take effect, so the next case finds its own game manager
            // or none.
            engine::Destroy(&lm->gameObject());
            Frames(1);
        }
    }
    (void)m;
}

TEST_F(AdsTest, ASecondLevelChangeWithinSixtySecondsShowsNone) {
    IdleGameManager(20);
    InitialisedManager();
    ADManager::insertADCoolTime.EndCoolDown();
    auto first = net->DeliverFullScreen();
    game::EventDispacher::GetInstance().send(game::AdEvent::CheckShowInsertAD);
    EXPECT_EQ(first->shows, 1);
    // The first show sets the cool-down to 60 seconds; after 59 frames of one second the ad is
    // still held back, and the 60th lets it through.
    EXPECT_EQ(ADManager::insertADCoolTime.GetMaxTime(), 60);

    auto second = net->DeliverFullScreen();
    for (int s = 0; s < 59; ++s) engine().Frame(1.0f);
    game::EventDispacher::GetInstance().send(game::AdEvent::CheckShowInsertAD);
    EXPECT_EQ(second->shows, 0);
    engine().Frame(1.0f);
    game::EventDispacher::GetInstance().send(game::AdEvent::CheckShowInsertAD);
    EXPECT_EQ(second->shows, 1);
}

TEST_F(AdsTest, RewardDecisionByTestMode) {
    struct Case {
        int mode, counter;
        bool loaded;
        bool shown;
        int counterAfter;
    };
    // In mode 1 the counter goes from 3 to 1 and from 1 to 2, in mode 0 it ends at 2, and in mode
    // -1 it stays. Modes 2 and 5, or no loaded video, show nothing and leave the counter alone.
    const Case cases[] = {
        {1, 3, true, true, 1},  {1, 1, true, true, 2},   {0, 2, true, true, 2},
        {0, 1, true, true, 2},  {-1, 3, true, true, 3},  {2, 1, true, false, 1},
        {5, 2, true, false, 2}, {1, 2, false, false, 2}, {0, 1, false, false, 1},
    };
    auto& m = InitialisedManager();
    for (const auto& c : cases) {
        // A shown rewarded video stays with the client, so the cases without a loaded one must
        // drop it first.
        m.videoAD->rewardAd.reset();
        std::shared_ptr<FakeRewardAd> ad = c.loaded ? net->DeliverReward() : nullptr;
        m.TestModeType = c.mode;
        m.rewardADPlayingNum = c.counter;
        EXPECT_EQ(m.checkPlayReward(), c.shown) << "mode " << c.mode << ", counter " << c.counter;
        if (ad) {
            EXPECT_EQ(ad->shows, c.shown ? 1 : 0);
        }
        EXPECT_EQ(m.rewardADPlayingNum, c.counterAfter) << "mode " << c.mode << ", counter " << c.counter;
    }
}

TEST_F(AdsTest, RewardEntrySendsTheRewardEventAndTheGaugeFills) {
    auto& lm = IdleGameManager(4);
    auto& m = InitialisedManager();
    m.CheckShowRewardAD(7);
    EXPECT_EQ(m.RewardType, 7);
    // Called directly with no video played, so this checks the energy refill alone.
    m.RewardADReward();
    EXPECT_EQ(lm.EnergyFromAD, lm.EnergyMax);
}

}  // namespace
