/*
 * Drives the combo display of a real game screen by writing the combo count into the laser manager
 * and sending the event that tells the HUD to refresh. The number, the banner and the background
 * are then read back, either at once or after a counted number of frames at 60 per second. Each
 * test gets a fresh screen from SetUp, and the manager's count is the state that the helpers and
 * the widgets share.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HudScreen.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/ComboBGUI.hpp"
#include "game/hud/ComboNumUI.hpp"

namespace {

using game::ComboBGUI;
using game::ComboNumUI;
using game::EventDispacher;
using game::GameEvent;

class ComboDisplayTest : public HudScreenTest {
  protected:
    void SetUp() override {
        lm_ = &Open(1);
        combo_ = Widget<ComboNumUI>();
        // A fatal failure in SetUp keeps the test body from running, so the tests and
        // BackgroundAlpha can dereference these pointers without checks.
        ASSERT_NE(combo_, nullptr);
        ASSERT_TRUE(combo_->text1 && combo_->text2 && combo_->great);
        ASSERT_NE(ComboBGUI::instance, nullptr);
    }
    // A slice that cut `pieces`: the combo grows and is announced.
    void Cut(int pieces) {
        // The count has to change before the event goes out, since the widgets are refreshed by
        // the event and not by the write.
        lm_->SumCombo += pieces;
        EventDispacher::GetInstance().send(GameEvent::FlushCombo);
    }
    void SetCombo(int c) {
        lm_->SumCombo = c;
        EventDispacher::GetInstance().send(GameEvent::FlushCombo);
    }
    static float BackgroundAlpha() { return ComboBGUI::instance->spr->color.a; }

    game::LaserManager* lm_ = nullptr;
    ComboNumUI* combo_ = nullptr;
};

TEST_F(ComboDisplayTest, StylesBannerAndBackgroundFollowTheCombo) {
    struct Case {
        int combo;
        bool big;
        float alpha;
    };
    // The alpha grows as combo * 0.75 / 300 and stops at 300: 100 gives 0.25, 151 gives 0.3775,
    // and 420 stays at 0.75. The rows 150 and 151 pin the exact step from the small to the big
    // style.
    for (const Case& c :
         {Case{1, false, 0.0025f}, Case{100, false, 0.25f}, Case{150, false, 0.375f},
          Case{151, true, 0.3775f}, Case{200, true, 0.5f}, Case{300, true, 0.75f}, Case{420, true, 0.75f}}) {
        SetCombo(c.combo);
        EXPECT_EQ(combo_->text1->gameObject().activeSelf(), !c.big) << c.combo;
        EXPECT_EQ(combo_->text2->gameObject().activeSelf(), c.big) << c.combo;
        EXPECT_EQ(combo_->great->gameObject().activeSelf(), c.big) << c.combo;
        EXPECT_EQ((c.big ? combo_->text2 : combo_->text1)->text, std::to_string(c.combo));
        EXPECT_NEAR(BackgroundAlpha(), c.alpha, 1e-4f) << c.combo;
    }
}

TEST_F(ComboDisplayTest, BannersChangeEveryHalfSecondAndFasterFrom250) {
    // Frames at which the banner changed while cuts keep coming every frame.
    const auto changes = [&](int frames) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            // Despite its name this value climbs while the timer runs and falls back when the
            // timer restarts, so a drop within one frame marks a banner change.
            const float before = combo_->greatCD.GetLeftTime();
            Frames(1);
            // Adds nothing, so the combo stays at 160 or 260, but still sends the event a cut
            // would send.
            Cut(0);
            if (combo_->greatCD.GetLeftTime() < before) at.push_back(f);
        }
        return at;
    };
    SetCombo(160);
    EXPECT_TRUE(combo_->great->gameObject().activeSelf()) << "the first banner comes at once";
    EXPECT_FLOAT_EQ(combo_->greatCD.GetMaxTime(), 0.5f);
    const auto slow = changes(70);
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_NEAR(slow[0], 30, 1);
    EXPECT_NEAR(slow[1] - slow[0], 30, 1);

    SetCombo(260);
    const auto fast = changes(70);
    ASSERT_GE(fast.size(), 3u);
    EXPECT_FLOAT_EQ(combo_->greatCD.GetMaxTime(), 0.3f);
    // The timer is already part way through a wait when the fast phase begins, so the gap is taken
    // between two later changes. 0.3 s is 18 frames.
    EXPECT_NEAR(fast[2] - fast[1], 18, 1) << "0.3 s apart from 250 on";
}

TEST_F(ComboDisplayTest, OneAndAHalfSecondsWithoutACutEndTheCombo) {
    Frames(2);  // the first frame's end-of-combo has run
    Cut(3);
    Frames(84);  // 1.4 s
    EXPECT_EQ(lm_->SumCombo, 3);
    Cut(2);
    EXPECT_EQ(lm_->SumCombo, 5) << "1.4 s apart: the same combo";
    // The end is due 90 frames after the last cut; 91 leaves one frame of slack.
    Frames(91);
    EXPECT_EQ(lm_->SumCombo, 0) << "1.5 s after the last cut";
    Frames(12);
    EXPECT_FLOAT_EQ(combo_->transform().localScale().x, 0) << "shrunk away";
    EXPECT_TRUE(combo_->isNeedResetScaleY);
    // The combo ended at 3 + 2 = 5, whose full alpha is 0.0125; anything lower shows that the fade
    // has begun.
    EXPECT_LT(BackgroundAlpha(), 5 * 0.75f / 300) << "the background fades";

    Cut(4);
    EXPECT_EQ(combo_->text1->text, "4") << "a new combo from its own count";
    Frames(12);
    EXPECT_FLOAT_EQ(combo_->transform().localScale().x, combo_->scaleY) << "grown back";
}

TEST_F(ComboDisplayTest, ALevelRestartHidesTheLabelsClearsTheBackgroundAndTheTimerStillEndsIt) {
    Frames(2);
    SetCombo(200);
    ASSERT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
    lm_->Retry();
    // No frame runs between the retry and these checks, so the reset has to act inside the call
    // itself.
    EXPECT_FALSE(combo_->text2->gameObject().activeSelf());
    EXPECT_FALSE(combo_->great->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0) << "cleared at once by the reset";
    // 100 frames are 1.67 s, past the 1.5 s after which a combo ends.
    Frames(100);
    EXPECT_TRUE(combo_->isNeedResetScaleY) << "the running timer shrank the number away";
    EXPECT_FLOAT_EQ(combo_->transform().localScale().x, 0);
}

}  // namespace
