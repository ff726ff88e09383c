/*
 * Checks the HUD parts that report progress: the point counter, its pop-ups, the bullet count, the
 * level bar, the level number, the flash and a stand-alone number bar. A test changes the game
 * state, sends the event for it, and samples the widget after a fixed number of frames to pin its
 * pace. All but the last run on a real game screen opened at level 1; the last builds its own
 * engine and objects. A cleared percent of 0 stands for a new attempt, and several widgets must
 * then reset without animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudScreen.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/BarSlowChange.hpp"
#include "game/hud/BulletNumUI.hpp"
#include "game/hud/ClickPercentText.hpp"
#include "game/hud/LevelNum.hpp"
#include "game/hud/PopNumUI.hpp"
#include "game/hud/ProgressBarUI.hpp"
#include "game/hud/WaveUI.hpp"

namespace {

using game::EventDispacher;
using game::GameEvent;

class ProgressHudTest : public HudScreenTest {
  protected:
    void SetUp() override { lm_ = &Open(1); }
    game::LaserManager& lm() { return *lm_; }
    void Gain(int points) {
        // Both the running total and the event carry the gain: the total holds the sum so far, the
        // event only the new points.
        lm().pointSum += points;
        EventDispacher::GetInstance().sendWithIntPar(GameEvent::PopPointNum, lm_, {points});
    }
    // Reads the texts in child order, which lists older pop-ups first. The pop-ups are expected to
    // be the widget's only children, each with a Text.
    static std::vector<std::string> PopUps() {
        std::vector<std::string> out;
        auto* pop = Widget<game::PopNumUI>();
        for (int i = 0; i < pop->transform().childCount(); ++i)
            out.push_back(pop->transform().GetChild(i)->gameObject().GetComponent<engine::Text>()->text);
        return out;
    }
    // Counts the wave events seen by the listener that the counter test registers.
    int waves = 0;

  private:
    game::LaserManager* lm_ = nullptr;
};

TEST_F(ProgressHudTest, CounterStepsAThirdOfTheWayEveryThirdFrameWithAWaveEachStep) {
    auto* counter = Widget<game::ClickPercentText>();
    ASSERT_NE(counter, nullptr);
    auto onWave = std::make_shared<game::GameHandler>(std::function<void()>([this] { ++waves; }));
    EventDispacher::GetInstance().addListener(GameEvent::ShowWaveEffect, onWave);
    Frames(5);  // caught up and idle
    ASSERT_EQ(counter->text->text, "0");

    Gain(10);
    std::vector<std::pair<int, std::string>> steps;  // (frame, shown)
    std::string last = "0";
    for (int f = 1; f <= 20; ++f) {
        Frames(1);
        // The assignment inside the braces records the new text and remembers it as `last`, so
        // each value is listed once, at the frame it appeared.
        if (counter->text->text != last) steps.push_back({f, last = counter->text->text});
    }
    // Every step adds a third of what is left, rounded down: 10, 7, 5 and 4 left add 3, 2, 1 and
    // 1. With 3 left it jumps straight to 10, where another third would have shown 8.
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "3"}, {6, "5"}, {9, "6"}, {12, "7"}, {15, "10"}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(waves, 5);
    EXPECT_FALSE(counter->enabled()) << "switched off once caught up";

    // A new attempt (percent 0) shows "0" at once.
    SetPercent(lm(), 0);
    EXPECT_EQ(counter->text->text, "0");
}

TEST_F(ProgressHudTest, GainsLessThanAThirdOfASecondApartMergeIntoOnePopUp) {
    SetPercent(lm(), 10);
    Frames(30);  // the pop-up timer is ready
    Gain(2);
    EXPECT_EQ(PopUps(), std::vector<std::string>{"+ 2"}) << "shown at once";
    Frames(6);
    Gain(3);
    EXPECT_EQ(PopUps().size(), 1u) << "0.1 s later: held back";
    // Now 17 frames after the first pop-up, one short of the 18 that make 0.3 s. The next two
    // frames pass that mark and release the held gain.
    Frames(11);
    EXPECT_EQ(PopUps().size(), 1u);
    Frames(2);
    EXPECT_EQ(PopUps(), (std::vector<std::string>{"+ 2", "+ 3"})) << "0.3 s after the first";

    // Three gains of 1 within the 0.3 s after a pop-up give one "+ 3".
    Gain(1), Frames(3), Gain(1), Frames(3), Gain(1);
    // Long enough for the wait to end, so the three held points come out as one sum.
    Frames(20);
    EXPECT_EQ(PopUps(), (std::vector<std::string>{"+ 2", "+ 3", "+ 3"}));

    // A total of 0 or less makes nothing; a new attempt removes those on screen.
    Widget<game::PopNumUI>()->showComplitePercent(0);
    // A negative total must be ignored just like 0, leaving the three earlier pop-ups as they are.
    Widget<game::PopNumUI>()->showComplitePercent(-4);
    EXPECT_EQ(PopUps().size(), 3u);
    SetPercent(lm(), 20);
    EXPECT_EQ(PopUps().size(), 3u) << "a percent above 0 leaves them";
    SetPercent(lm(), 0);
    EXPECT_TRUE(PopUps().empty());
}

TEST_F(ProgressHudTest, BulletsReadXnAndTheMarkerShowsOnlyAtZero) {
    auto* bullets = Widget<game::BulletNumUI>();
    ASSERT_NE(bullets, nullptr);
    ASSERT_TRUE(bullets->noBullet);
    struct Case {
        int n;
        const char* text;
        bool marker;
    };
    // At 0 the text is empty instead of "x0", and the marker takes its place.
    for (const Case& c : {Case{0, "", true}, Case{1, "x1", false}, Case{20, "x20", false}}) {
        game::LevelConfig::instance->SetBulletNum(c.n);
        EventDispacher::GetInstance().send(GameEvent::FlushBulletNum);
        EXPECT_EQ(bullets->text->text, c.text) << c.n;
        EXPECT_EQ(bullets->noBullet->activeSelf(), c.marker) << c.n;
    }
}

TEST_F(ProgressHudTest, TheBarIsFullAtTheClearPercentAndEmptiesWithoutASlide) {
    auto* bar = Widget<game::BarSlowChange>();
    ASSERT_TRUE(bar && bar->BarIMG);
    // The bar measures against the level's own clear percent, not against 100, so reaching this
    // value already fills it.
    const int goal = game::LevelConfig::instance->complitePercent;
    ASSERT_GT(goal, 0);

    SetPercent(lm(), 100);  // above the clear percent
    EXPECT_FLOAT_EQ(bar->targetRate(), 1) << "capped at full";
    // A full slide takes 120 frames; the rest is slack.
    Frames(130);
    EXPECT_FLOAT_EQ(bar->BarIMG->fillAmount, 1);

    SetPercent(lm(), 0);
    EXPECT_FLOAT_EQ(bar->BarIMG->fillAmount, 0) << "a new attempt empties the bar at once";

    // The whole bar slides in 2 s (a change of d takes d x 2 s).
    SetPercent(lm(), goal);
    Frames(60);
    EXPECT_NEAR(bar->BarIMG->fillAmount, 0.5f, 0.02f);
    // 121 frames in total, one more than the 2 s slide, so the bar has landed exactly on 1.
    Frames(61);
    EXPECT_FLOAT_EQ(bar->BarIMG->fillAmount, 1);
}

TEST_F(ProgressHudTest, LevelNumberAddsItsOffset) {
    auto* level = Widget<game::LevelNum>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text->text, "1");
    // The shown number is level plus offset, here 1 - 1 = 0, and it changes only after the event
    // below is sent.
    level->OffSet = -1;
    EventDispacher::GetInstance().send(GameEvent::FlushLevelNum);
    EXPECT_EQ(level->text->text, "0");
}

TEST_F(ProgressHudTest, FlashHoldsThenFadesOverFiftyFrames) {
    auto* flash = Widget<game::WaveUI>();
    ASSERT_TRUE(flash && flash->spr);
    Gain(1);
    EXPECT_FLOAT_EQ(flash->spr->color.a, 1);
    Frames(4);  // 0.067 s: still held
    EXPECT_FLOAT_EQ(flash->spr->color.a, 1);
    Frames(26);
    // At 30 frames half of the fade is done. This fits a hold of about 5 frames followed by 0.02
    // less alpha per frame, which also puts the end before frame 60.
    EXPECT_NEAR(flash->spr->color.a, 0.5f, 0.03f);
    Frames(30);
    EXPECT_FLOAT_EQ(flash->spr->color.a, 0);
    EXPECT_FALSE(flash->isStartBlink);
}

TEST(ProgressBarUITest, AnimatesToItsTargetInTwentyFramesAndScalesTheBar) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // Created before the objects, which need a running engine and its scene to live in.
    engine::Engine e;
    auto& o = engine::GameObject::Create("Bar");
    auto& bar = o.AddComponent<game::ProgressBarUI>();
    auto& fill = engine::GameObject::Create("Fill", &o.transform());
    bar.barImage = &fill.AddComponent<engine::Image>();
    bar.numText = &o.AddComponent<engine::Text>();
    bar.SetMaxNum(10);
    EXPECT_EQ(bar.numText->text, "0");
    // Going from 0 to 5 in 20 frames adds 0.25 a frame, so 10 frames give 2.5. The label drops the
    // fraction and reads 2.
    bar.SetTargetNum(5);
    e.Run(10);
    EXPECT_FLOAT_EQ(bar.NumNow, 2.5f);
    EXPECT_EQ(bar.numText->text, "2");
    e.Run(10);
    EXPECT_FLOAT_EQ(bar.NumNow, 5);
    // The scale is the number over the maximum: 5 / 10 = 0.5.
    EXPECT_FLOAT_EQ(fill.transform().localScale().x, 0.5f);
    EXPECT_FALSE(bar.enabled());
    // With a maximum of 0 there is no ratio to form, so this pins the result for that case.
    bar.SetMaxNum(0);
    EXPECT_FLOAT_EQ(fill.transform().localScale().x, 0) << "an empty maximum shows an empty bar";
}

}  // namespace
