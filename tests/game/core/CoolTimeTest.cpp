/*
 * Steps a cooldown timer by hand, without an engine, and checks that elapsed time stops at the
 * period.
 */
#include <gtest/gtest.h>

#include "game/core/CoolTime.hpp"

using game::CoolTime;

TEST(CoolTime, CountsUpToItsPeriodAndStopsThere) {
    CoolTime t(1.2f);
    const bool expected[] = {false, false, true};
    for (bool ready : expected) {
        // The sums are 0.5, 1.0 and 1.5; the third passes 1.2 and is held there, so GetLeftTime
        // gives the time gone by, not the time remaining.
        t.Update(0.5f);
        EXPECT_EQ(t.IsColdDown(), ready);
    }
    EXPECT_FLOAT_EQ(t.GetLeftTime(), 1.2f);
    t.Update(5);
    EXPECT_FLOAT_EQ(t.GetLeftTime(), 1.2f);
    EXPECT_FLOAT_EQ(t.GetCoolTimeLeft(), 0);
    EXPECT_FLOAT_EQ(t.GetRate(), 1);
}

TEST(CoolTime, RestartAndEnd) {
    CoolTime t(2);
    t.EndCoolDown();
    EXPECT_TRUE(t.IsColdDown());
    t.IntoCoolDown(0);
    EXPECT_FALSE(t.IsColdDown());
    t.Update(0.5f);
    EXPECT_FLOAT_EQ(t.GetRate(), 0.25f);
    EXPECT_FLOAT_EQ(t.GetCoolTimeLeft(), 1.5f);
    t.ResetCoolTime(1, 1);
    EXPECT_TRUE(t.IsColdDown());
    EXPECT_FLOAT_EQ(t.GetMaxTime(), 1);
}

TEST(CoolTime, ZeroPeriodIsReadyFromTheStart) {
    CoolTime t(0);
    EXPECT_TRUE(t.IsColdDown());
    EXPECT_FLOAT_EQ(t.GetRate(), 1);  // not 0/0
}
