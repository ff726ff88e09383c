/*
 * Checks date formatting and elapsed-time reading with the process time zone fixed to Tokyo. The
 * fixture saves TZ before a test and afterwards sets it again, or removes it when nothing was
 * saved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/util/TimeHelper.hpp"

using namespace game;

namespace {
// Dates are local; pin the zone so the expectations hold anywhere.
class TimeHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        setenv("TZ", "Asia/Tokyo", 1);
        // Changing the variable alone need not reach the C library's zone data; tzset makes it
        // read TZ again.
        tzset();
    }
    void TearDown() override {
        if (oldTz_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", oldTz_.c_str(), 1);
        tzset();
    }
    std::string oldTz_;
};
}  // namespace

TEST_F(TimeHelperTest, UnixTimesAsLocalDates) {
    // 2021-03-04 20:05:06 UTC is 2021-03-05 05:05:06 in Tokyo (UTC+9).
    const std::int64_t t = 1614888306;
    EXPECT_EQ(TimeHelper::ConvertToDate(t), "2021-03-05");
    EXPECT_EQ(TimeHelper::ConvertToDate2(t), "2021-03-05 05:05:06");
    EXPECT_EQ(TimeHelper::ConvertToDate3(t).tm_hour, 5);
    EXPECT_EQ(TimeHelper::ConvertToDate2(0), "1970-01-01 09:00:00");
}

TEST_F(TimeHelperTest, PassedMillisecondsIsTheMillisecondPart) {
    TimeHelper::SaveAStartTime();
    // Moving the start back 2500 ms replaces a real wait: the two whole seconds drop out and 500
    // remains, while GetPassedTS still counts the full span.
    TimeHelper::StartDataTime -= std::chrono::milliseconds(2500);
    const int ms = TimeHelper::GetPassedMilliseconds();
    EXPECT_GE(ms, 500);
    EXPECT_LT(ms, 900);  // the test itself takes a moment
    EXPECT_GE(TimeHelper::GetPassedTS().count(), 2500);
}
