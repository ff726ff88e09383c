#include <gtest/gtest.h>

#include "HudScreen.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/hud/RetryBulletsUI.hpp"
#include "game/hud/RetryCountDownMask.hpp"

namespace {

using game::LaserManager;

class HudFlowTest : public HudScreenTest {};

// The whole loop through pointer presses on the game screen's own buttons: a clear and its next
// button; a failure, the bullet offer and its grant; retries; and the panel's way on after five.
TEST_F(HudFlowTest, ClearNextFailOfferRetryAndContinueThroughTheButtons) {
    LaserManager& lm = Open(1);
    ASSERT_EQ(lm.level, 1);

    // Level 1 clears within a few taps; the next button comes 2.3 s after the clear.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (lm.IsPercentComplite()) return true;
            if (Bullets() > 0) TapField();
            return false;
        },
        20))
        << "HudClear was not cleared";
    EXPECT_FALSE(IsUp(Buttons().next));
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().next); }, 3));
    Press(Buttons().next);
    EXPECT_EQ(lm.level, 2);
    EXPECT_EQ(game::GameDataSave::GetInt("level", 0), 2) << "the next button saves the level";
    EXPECT_FALSE(IsUp(Buttons().next)) << "hidden again at the level start";

    // Level 2 cannot be cut: spend both bullets, the iris closes, the bullet offer comes up.
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().bulletVideo); }, 8));
    EXPECT_FALSE(IsUp(Buttons().retry)) << "the retry element waits behind the 3-2-1 count";
    Press(Buttons().bulletVideo);
    EXPECT_EQ(Bullets(), 2) << "the grant restores the full count at once";
    WatchAd();
    EXPECT_FLOAT_EQ(lm.GetEnergyRate(), 1) << "a video watched to its end fills the gauge";
    EXPECT_EQ(lm.adAddBulletTime, 1);
    EXPECT_FALSE(IsUp(Buttons().bulletVideo));

    // Every later failure gets the plain retry button, five times over.
    for (int retry = 1; retry <= 5; ++retry) {
        Spend();
        ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().retry); }, 8)) << "retry " << retry;
        EXPECT_FALSE(IsUp(Buttons().bulletVideo));
        Press(Buttons().retry);
        EXPECT_EQ(lm.reTryTime, retry);
        EXPECT_EQ(lm.level, 2);
        EXPECT_EQ(Bullets(), 2 + std::min(3 * retry, 9));
    }

    // After the fifth retry a failure gets the retry-or-continue panel; continue moves on.
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().skip); }, 8));
    EXPECT_FALSE(IsUp(Buttons().retry));
    EXPECT_FALSE(IsUp(Buttons().bulletVideo));
    Press(Buttons().skip);
    EXPECT_EQ(lm.level, 3);
    EXPECT_EQ(lm.reTryTime, 0);
    EXPECT_EQ(lm.adAddBulletTime, 0);
    EXPECT_EQ(game::GameDataSave::GetInt("level", 0), 3);
    EXPECT_FALSE(IsUp(Buttons().skip));
}

}  // namespace
