/*
 * Plays the end of a level frame by frame: the bullets run out or the level is cleared, and the
 * iris, the retry offers and the next button must follow at set times. The tests open a level,
 * spend the bullets or set the cut percentage, step frames, and then read the iris state, its
 * scale and which buttons are up. Events go through a shared dispatcher, so a test can also send
 * one directly and skip the wait before it. A frame lasts 1/60 s, so frame counts are times
 * multiplied by 60.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudScreen.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/AdRetryButton.hpp"
#include "game/hud/NextButton.hpp"
#include "game/hud/RetryBulletsUI.hpp"
#include "game/hud/RetryCountDownMask.hpp"

namespace {

using game::EventDispacher;
using game::GameEvent;
using game::RetryCountDownMask;
using game::RetryCountState;

class RetryNextFlowTest : public HudScreenTest {
  protected:
    // HudMiss: two bullets, nothing to cut.
    game::LaserManager& OpenMiss() {
        auto& lm = Open(2);
        iris_ = Widget<RetryCountDownMask>();
        // A non-fatal check, because the ASSERT macros return void and do not compile in a
        // function that returns a value.
        EXPECT_NE(iris_, nullptr);
        return lm;
    }
    float IrisScale() const { return iris_->transform().localScale().x; }
    bool PanelShown() const { return iris_->gameObject().parent()->activeSelf(); }

    // Not owned. It belongs to the level opened last, so a test that opens several levels goes
    // through OpenMiss each time to refresh it.
    RetryCountDownMask* iris_ = nullptr;
};

TEST_F(RetryNextFlowTest, TheIrisWaitsThenClosesAndAsksForAnOffer) {
    OpenMiss();
    EXPECT_FALSE(PanelShown()) << "hidden while bullets are left";
    int asked = 0;
    auto h = std::make_shared<game::GameHandler>(std::function<void()>([&] { ++asked; }));
    EventDispacher::GetInstance().addListener(GameEvent::checkRetryButton, h);

    Spend();  // the last shot starts the countdown
    EXPECT_EQ(iris_->state, RetryCountState::RetryCountDown);
    EXPECT_TRUE(PanelShown());
    Frames(204);  // 3.4 s
    EXPECT_FLOAT_EQ(IrisScale(), 8) << "3.5 s for the last pieces";
    // 204 + 111 = 315 frames. The wait takes 210 of them, so 105 frames of closing have brought
    // the scale from 8 down to about 4, which puts the full close at 210 frames.
    Frames(111);  // 5.25 s: half way through the close
    EXPECT_NEAR(IrisScale(), 4, 0.2f);
    EXPECT_EQ(asked, 0);
    // 421 frames in all, one past the 420 (3.5 s of waiting and 3.5 s of closing) at which the
    // iris is shut.
    Frames(106);
    EXPECT_FLOAT_EQ(IrisScale(), 0);
    EXPECT_EQ(iris_->state, RetryCountState::RetryButtonShow);
    EXPECT_EQ(asked, 1) << "once, when shut";

    // A second out-of-bullets signal does not start it again.
    EventDispacher::GetInstance().send(GameEvent::FlushBulletNum);
    EXPECT_EQ(iris_->state, RetryCountState::RetryButtonShow);
}

TEST_F(RetryNextFlowTest, AClearWhileClosingOpensTheIrisAgainAndTheNextButtonFollows) {
    struct Case {
        const char* when;
        int framesBeforeClear;
        int reopenFrames;  // frames until it is wide open again
    };
    // The wait ends at frame 210 and the iris is shut at 420, so 60, 315 and 440 fall in three
    // different phases. Reopening takes 90 frames from half closed as well as from shut: its
    // duration is fixed, not its speed. In the wait the scale is still 8, so one frame is enough.
    for (const Case& c : {Case{"in the wait", 60, 1}, Case{"half closed", 315, 90}, Case{"shut", 440, 90}}) {
        auto& lm = OpenMiss();
        Spend();
        Frames(c.framesBeforeClear);
        const float from = IrisScale();
        SetPercent(lm, 100);
        // No frame has run since the clear, so the state must change within the call itself.
        EXPECT_EQ(iris_->state, RetryCountState::RetryBack) << c.when;
        EXPECT_FALSE(IsUp(Buttons().retry)) << c.when;
        EXPECT_FALSE(IsUp(Buttons().bulletVideo)) << c.when;
        int frames = 0;
        while (iris_->state == RetryCountState::RetryBack && frames < 200) Frames(1), ++frames;
        // 1.5 s in frames of 1/60 s, give or take the last one's rounding.
        EXPECT_NEAR(frames, c.reopenFrames, 1) << c.when;
        EXPECT_FLOAT_EQ(IrisScale(), 8) << c.when << " from " << from;
        EXPECT_EQ(iris_->state, RetryCountState::NextButtonShow) << c.when;
        ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().next); }, 3)) << c.when;
    }
}

// Five retries bring the panel whatever the grants are (7/1 shows it too). Below five, a bullet
// grant already used leads to the plain retry button, and no grant leads to the bullet offer. The
// cases 4/0 and 5/0 pin the boundary.
TEST_F(RetryNextFlowTest, WhichOfferShowsDependsOnRetriesAndGrants) {
    struct Case {
        int retries, grants;
        bool bulletOffer, retryButton, panel;
    };
    for (const Case& c :
         {Case{0, 0, true, false, false}, Case{4, 0, true, false, false}, Case{0, 1, false, true, false},
          Case{3, 2, false, true, false}, Case{5, 0, false, false, true}, Case{7, 1, false, false, true}}) {
        auto& lm = OpenMiss();
        lm.reTryTime = c.retries;
        lm.adAddBulletTime = c.grants;
        // The bullets are set to zero and the event is sent by hand, so the choice is tested
        // without playing the countdown. The buttons are read with no frame in between.
        game::LevelConfig::instance->SetBulletNum(0);
        EventDispacher::GetInstance().send(GameEvent::checkRetryButton);
        const auto b = Buttons();
        const std::string at = std::to_string(c.retries) + "/" + std::to_string(c.grants);
        EXPECT_EQ(IsUp(b.bulletVideo), c.bulletOffer) << at;
        EXPECT_EQ(IsUp(b.retry), c.retryButton) << at;
        EXPECT_EQ(IsUp(b.skip), c.panel) << at;
        if (c.retryButton) {
            EXPECT_TRUE(b.retry->GetComponent<engine::Image>()->enabled())
                << "the plain button with its image";
        }
    }
}

TEST_F(RetryNextFlowTest, TheBulletOfferCountsThreeTwoOneBeforeTheRetryShows) {
    OpenMiss();
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().bulletVideo); }, 8));
    auto* offer = Widget<game::RetryBulletsUI>();
    ASSERT_TRUE(offer && offer->recount && offer->retry);
    std::vector<std::string> shown{offer->recount->text};
    // Three seconds are 180 frames; the five extra absorb rounding, and the bound ends the loop if
    // the retry never shows.
    for (int f = 0; f < 185 && !offer->retry->activeSelf(); ++f) {
        Frames(1);
        // A text is recorded only when it differs from the last one, so a number that stays up for
        // many frames enters the list once.
        if (offer->recount->gameObject().activeSelf() && offer->recount->text != shown.back())
            shown.push_back(offer->recount->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(IsUp(offer->retry.get())) << "the retry after 3 s";
    EXPECT_FALSE(offer->recount->gameObject().activeSelf());
    EXPECT_FALSE(offer->retry->GetComponent<engine::Image>()->enabled()) << "as a link under the offer";
}

TEST_F(RetryNextFlowTest, TheClearSequenceShowsTheWaveRibbonAndNextButtonOnTime) {
    auto& lm = Open(1);
    auto* next = Widget<game::NextButton>();
    ASSERT_TRUE(next && next->waveEffect);
    SetPercent(lm, 100);
    EXPECT_TRUE(next->waveEffect->activeSelf()) << "the wave at once";
    // The running total is 17, 19, 62, 137 and 140 frames, which brackets 0.3 s (18) and 2.3 s
    // (138) closely from both sides.
    Frames(17);
    EXPECT_FALSE(next->cdEffect);
    Frames(2);
    EXPECT_TRUE(next->cdEffect) << "the ribbon at 0.3 s";
    Frames(43);
    EXPECT_FALSE(next->waveEffect->activeSelf()) << "the wave gone after 1 s";
    Frames(75);  // 2.28 s
    EXPECT_FALSE(IsUp(Buttons().next));
    Frames(3);
    EXPECT_TRUE(IsUp(Buttons().next)) << "2.3 s after the clear";
    // A separate reference, so that it turns false because the object is gone and not because the
    // button's own field was reset.
    const engine::Ref<engine::GameObject> ribbon = next->cdEffect;
    Press(Buttons().next);
    EXPECT_FALSE(ribbon) << "the ribbon goes with the tap";
    EXPECT_EQ(lm.level, 2);
    EXPECT_FALSE(IsUp(Buttons().next));
}

TEST_F(RetryNextFlowTest, ABurstWithNoBulletsLeftHoldsOffTheIrisUntilItEnds) {
    auto& lm = OpenMiss();
    Spend();
    Frames(30);
    ASSERT_EQ(iris_->state, RetryCountState::RetryCountDown);
    // A full energy bar is set directly so that the click can start the burst with no bullets
    // left.
    lm.EnergyThisStage = lm.EnergyMax;
    lm.clickUseEnergy();
    EXPECT_EQ(iris_->state, RetryCountState::RetryHold);
    EXPECT_FALSE(PanelShown());
    Frames(30);
    EXPECT_FALSE(PanelShown());
    ASSERT_TRUE(RunUntil([&] { return !lm.IsEnergyShooting(); }, 5));
    EXPECT_EQ(iris_->state, RetryCountState::RetryCountDown) << "counting again from the start";
    EXPECT_FLOAT_EQ(IrisScale(), 8);
}

}  // namespace
