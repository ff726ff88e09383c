/*
 * Checks character codes, number parsing, splitting, decoding of bytes to UTF-8 and filling in
 * numbered placeholders. Bad input is expected to give a fallback value instead of an exception: 0
 * for numbers, -1 or a question mark for characters, and the replacement character for broken
 * UTF-16. Several helpers also accept a missing string, which the tests keep apart from an empty
 * one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/util/StringHelper.hpp"

using namespace game;

TEST(StringHelper, AsciiCodes) {
    EXPECT_EQ(StringHelper::AscToString(65), "A");
    // 321 has the low byte 65; the rest is ignored.
    EXPECT_EQ(StringHelper::AscToString(65 + 256), "A");  // low 8 bits
    EXPECT_EQ(StringHelper::AscToString(200), "?");
    EXPECT_EQ(StringHelper::getAsc(std::nullopt), -1);
    EXPECT_EQ(StringHelper::getAsc(""), -1);
    EXPECT_EQ(StringHelper::getAsc("a1"), 97);
    // The first character lies outside ASCII, so the code is that of a question mark, matching
    // AscToString for 200.
    EXPECT_EQ(StringHelper::getAsc("\xc3\xa9"), 63);
    EXPECT_TRUE(StringHelper::isNum("7"));
    EXPECT_FALSE(StringHelper::isNum("77"));
    EXPECT_FALSE(StringHelper::isNum("x"));
}

TEST(StringHelper, NumberParsingNeverFails) {
    struct Case {
        const char* text;
        int i;
        float f;
    };
    // The integer parser takes just an optional sign and digits, with blanks around them. It gives
    // 0 for a fraction, an exponent or a thousands comma, which the float parser accepts.
    // 99999999999 doesn't fit an int and also becomes 0, not the largest int.
    const Case cases[] = {
        {" 42 ", 42, 42}, {"-7", -7, -7}, {"+3", 3, 3}, {"1.5", 0, 1.5f}, {"1,000", 0, 1000},
        {"2e3", 0, 2000}, {"x", 0, 0},    {"", 0, 0},   {"inf", 0, 0},    {"99999999999", 0, 99999999999.0f},
        {"1.2.3", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::IntParse(c.text), c.i) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(StringHelper::FloatParse(c.text), c.f) << '"' << c.text << '"';
    }
}

TEST(StringHelper, SplitKeepsEmptyPiecesAsZero) {
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("1,,x", ','), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(StringHelper::ReadFloatArrayFromString("0.5;2", ';'), (std::vector<float>{0.5f, 2}));
    EXPECT_TRUE(StringHelper::ReadIntArrayFromString(std::nullopt, ',').empty());
    // An empty string is still one empty piece and gives a single 0, while a missing string gives
    // no pieces at all.
    EXPECT_EQ(StringHelper::ReadIntArrayFromString("", ','), (std::vector<int>{0}));
}

TEST(StringHelper, ReadFromBytesHonoursByteOrderMarks) {
    using B = std::vector<std::uint8_t>;
    struct Case {
        const char* name;
        B bytes;
    };
    // Each row spells the same two characters, and bytes without a mark are read as UTF-8. The
    // UTF-32 mark starts with the two bytes of the UTF-16 one, so the longer mark has to be tested
    // first.
    const Case cases[] = {
        {"plain", {'h', 0xC3, 0xA9}},
        {"utf-8 mark", {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}},
        {"utf-16 le", {0xFF, 0xFE, 'h', 0, 0xE9, 0}},
        {"utf-16 be", {0xFE, 0xFF, 0, 'h', 0, 0xE9}},
        {"utf-32 le", {0xFF, 0xFE, 0, 0, 'h', 0, 0, 0, 0xE9, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(StringHelper::ReadFromBytes(c.bytes), "h\xc3\xa9") << c.name;
}

// Each lone surrogate becomes one U+FFFD and the text after it is kept. The pair D83D DE00 is
// joined as 0x10000 + 0x3D x 0x400 + 0x200 = 0x1F600, which takes four bytes in UTF-8.
TEST(StringHelper, ReadFromBytesReplacesLoneSurrogates) {
    using B = std::vector<std::uint8_t>;
    // A high surrogate with no low one after it, then one with none before it.
    EXPECT_EQ(StringHelper::ReadFromBytes(B{0xFF, 0xFE, 0x00, 0xD8, 'h', 0}), "\xEF\xBF\xBDh");
    EXPECT_EQ(StringHelper::ReadFromBytes(B{0xFE, 0xFF, 0xDC, 0x00}), "\xEF\xBF\xBD");
    // A pair makes one code point past the first plane.
    EXPECT_EQ(StringHelper::ReadFromBytes(B{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");
}

// Placeholders are numbered from 1, and the percent sign is part of them: 1% with the value 25
// becomes 25, without a percent sign. A value is put in wherever its placeholder occurs.
TEST(StringHelper, GenerateCompleteDescription) {
    EXPECT_EQ(StringHelper::GenerateCompleteDescription("gain 1% gold", {"0"}),
              "gain 1% gold");  // "0" is skipped
    EXPECT_EQ(StringHelper::GenerateCompleteDescription("gain 1% gold, 1% more", {"25"}),
              "gain 25 gold, 25 more");
    EXPECT_EQ(StringHelper::GenerateCompleteDescription(std::nullopt, {"1"}), std::nullopt);
    // With eleven values "11%" is first hit by the "1%" replacement and never seen as its own.
    std::vector<std::string> eleven{"A", "b", "c", "d", "e", "f", "g", "h", "i", "j", "K"};
    // Values are applied in order, so the first one turns 11% into 1A before the eleventh gets its
    // turn.
    EXPECT_EQ(StringHelper::GenerateCompleteDescription("1% 2% 11%", eleven), "A b 1A");
    // A value holding a placeholder is not replaced again by the same value.
    EXPECT_EQ(StringHelper::GenerateCompleteDescription("1%", {"1%1%"}), "1%1%");
}
