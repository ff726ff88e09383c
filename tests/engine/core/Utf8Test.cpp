#include "engine/core/Utf8.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Utf8, DecodesTextAndReplacesWhatIsNotText) {
    struct Case {
        std::string bytes;
        std::u32string text;
    };
    const Case cases[] = {
        {"x20", U"x20"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},                // the last code point
        {"a\xFFz", U"a\uFFFDz"},                            // not a lead byte
        {"\x80x", U"\uFFFDx"},                              // a stray continuation byte
        {"\xC3", U"\uFFFD"},                                // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},                      // cut short, each byte replaced
        {"\xE2\x82z", U"\uFFFD\uFFFDz"},                    // broken by a plain byte, which is kept
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong "/" in three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.text) << c.bytes;
}

TEST(Utf8, EncodesEachLengthAndReplacesWhatIsNotACodePoint) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},    // a surrogate
        {0xDFFF, "\xEF\xBF\xBD"},    // a surrogate
        {0x110000, "\xEF\xBF\xBD"},  // past the last plane
    };
    for (auto& c : cases) {
        std::string out = "<";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "<" + c.bytes) << std::hex << static_cast<std::uint32_t>(c.codePoint);
        // What the encoder writes, the decoder reads back.
        const char32_t expected = c.bytes == "\xEF\xBF\xBD" ? U'\uFFFD' : c.codePoint;
        EXPECT_EQ(DecodeUtf8(c.bytes), std::u32string(1, expected));
    }
}

}  // namespace
