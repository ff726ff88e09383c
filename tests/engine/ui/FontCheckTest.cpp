// Fonts named by content are checked before stb_truetype reads them: a sound font draws, and each
// kind of damage stb would read out of bounds, loop on or overflow with is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/ui/Font.hpp"

using engine::Font;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// Read as binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which the tests then see as a refused font.
std::string TinyFont() {
    std::ifstream in(std::string(SHARDFALL_TEST_DATA) + "/ui/tiny.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Finds a table's offset through the font's directory: a 12-byte header with the table count at 4,
// then 16-byte records holding tag, checksum, offset and length. Returns 0 when the tag is absent,
// so a caller adding to the result must know that the table is there.
std::size_t TableAt(const std::string& f, const char* tag) {
    auto u16 = [&](std::size_t at) {
        // The cast to an unsigned byte comes first, since a plain char may be negative and would
        // spread its sign over the high bits.
        return std::size_t(std::uint8_t(f[at])) << 8 | std::uint8_t(f[at + 1]);
    };
    for (std::size_t i = 0; i < u16(4); ++i)
        if (f.compare(12 + 16 * i, 4, tag) == 0) return u16(12 + 16 * i + 8) << 16 | u16(12 + 16 * i + 10);
    return 0;
}

// Writes big-endian, as font files store numbers: 300 becomes the bytes 1 and 44. It overwrites in
// place, so at + 1 must lie inside the string.
void Put16(std::string& f, std::size_t at, std::uint16_t v) {
    f[at] = char(v >> 8);
    f[at + 1] = char(v & 0xff);
}

TEST(FontCheck, ASoundFontDrawsAndKerns) {
    std::string error;
    auto font = Font::FromBytes(TinyFont(), error);
    ASSERT_TRUE(font) << error;
    EXPECT_GE(font->GetGlyph(U'A', 32).page, 0);
    EXPECT_GE(font->GetGlyph(U'B', 32).page, 0) << "the composite glyph";
    EXPECT_EQ(font->GetGlyph(U'Z', 32).page, -1) << "no glyph: the empty one";
    EXPECT_LT(font->Kerning(U'A', U'B', 32), 0.0f);
}

TEST(FontCheck, DamageStbWouldTripOverIsRefused) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* why;
    };
    // The added numbers are field offsets in the TrueType layout: hhea + 34 is the count of
    // horizontal metrics, head + 18 the units per em, and kern + 10 the pair count of the first
    // subtable.
    const Case cases[] = {
        {"cut short", [](std::string& f) { f.resize(200); }, "a table lies past the end"},
        {"a collection", [](std::string& f) { f.replace(0, 4, "ttcf"); }, "only single TrueType fonts"},
        {"glyph past glyf", [](std::string& f) { Put16(f, TableAt(f, "loca") + 6, 0x7fff); },
         "a glyph lies past"},
        {"composite that contains itself",
         [](std::string& f) {
             // The component index sits 12 bytes into the glyph, after a 10-byte header and 2
             // bytes of flags. Writing 2 there makes glyph 2 refer to itself.
             const std::size_t glyf = TableAt(f, "glyf");
             // Glyph 2 starts after glyph 1 (34 bytes); its component's glyph index follows the flags.
             Put16(f, glyf + 34 + 12, 2);
         },
         "contains itself"},
        {"outline outside its box", [](std::string& f) { Put16(f, TableAt(f, "glyf") + 2 + 4, 300); },
         "outside its box"},
        {"no horizontal metrics", [](std::string& f) { Put16(f, TableAt(f, "hhea") + 34, 0); },
         "horizontal metrics"},
        {"search fields that lead the lookup astray",
         [](std::string& f) { Put16(f, TableAt(f, "cmap") + 12 + 8, 64); }, "search fields"},
        {"kern pairs past the table", [](std::string& f) { Put16(f, TableAt(f, "kern") + 10, 500); },
         "kern pairs"},
        {"a table at offset 0, which stb takes for a missing one",
         [](std::string& f) {
             for (std::size_t i = 0; i < 8; ++i)
                 if (f.compare(12 + 16 * i, 4, "glyf") == 0)
                     f.replace(12 + 16 * i + 8, 4, std::string(4, '\0'));
         },
         "at the start of the file"},
        {"units per em of zero", [](std::string& f) { Put16(f, TableAt(f, "head") + 18, 0); },
         "units per em"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one kind of damage does not hide the next.
        std::string bytes = TinyFont();
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(Font::FromBytes(bytes, error));
        // The reason is checked as well, since a font refused for some other fault would prove
        // nothing about this one.
        EXPECT_THAT(error, AllOf(HasSubstr("malformed font: "), HasSubstr(c.why)));
    }
}

}  // namespace
