// Wrong results found in the helpers: doubled signs, floats cut to six digits, short years.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/ListHelper.hpp"
#include "game/util/StringHelper.hpp"
#include "game/util/TimeHelper.hpp"

using game::ListHelper;
using game::StringHelper;

// Each text here has a sign in the wrong place: a second one at the front, one after the digit, or
// a second one in the exponent. Both parsers must answer 0 for the whole text rather than use the
// part that still reads as a number.
TEST(HelperEdgeCases, DoubledSignsAreNotNumbers) {
    for (const char* text : {"--5", "+-5", "-+5", "++5", "5-", "1e--3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StringHelper::IntParse(text), 0);
        EXPECT_EQ(StringHelper::FloatParse(text), 0.0f);
    }
    EXPECT_EQ(StringHelper::FloatParse("-5"), -5.0f);
    EXPECT_EQ(StringHelper::FloatParse("+2.5e-1"), 0.25f);
    EXPECT_EQ(StringHelper::FloatParse("1E+2"), 100.0f);
}

TEST(HelperEdgeCases, ListTextKeepsEveryDigitOfFloats) {
    EXPECT_EQ(ListHelper::ToString(std::vector<float>{1234567.0f, 0.1f, -2.5f}), "1234567,0.1,-2.5");
    // Six significant digits would turn 123456789.125 into 1.23457e+08, so the full text shows
    // that no digits were lost.
    EXPECT_EQ(ListHelper::ToString(std::vector<double>{123456789.125, 1e-7}), "123456789.125,1e-07");
    EXPECT_EQ(ListHelper::ToString(std::vector<int>{1, -2}), "1,-2");
}

TEST(HelperEdgeCases, YearsBelowAThousandHaveFourDigits) {
    // tzset must follow setenv, because it makes the C library read TZ again; the expected times
    // are UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::int64_t t = -30627474891LL;  // 999-06-15 08:05:09 UTC
    EXPECT_EQ(game::TimeHelper::ConvertToDate(t), "0999-06-15");
    EXPECT_EQ(game::TimeHelper::ConvertToDate2(t), "0999-06-15 08:05:09");
    EXPECT_EQ(game::TimeHelper::ConvertToDate(0), "1970-01-01");
    unsetenv("TZ");
    tzset();
}
