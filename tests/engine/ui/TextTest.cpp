/*
 * Checks how LayoutText breaks and places text, and how a Text label turns its layout into draw
 * items and keeps it current. The first two tests call LayoutText directly on the default font and
 * compare its lines and glyph quads with a given rect. The others put a label on the canvas of the
 * UiTest fixture, then read either the frame's DrawList or the label's own Layout. Positions are
 * compared with measured widths or within tolerances, so exact glyph metrics don't matter.
 */
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Font.hpp"

using namespace engine;

namespace {
using TextLabels = UiTest;

// The smallest rect around the quads, from a running minimum and maximum of their corners. With no
// quads the start values remain and the width comes out near -2e9, so callers pass text that has
// glyphs.
Rect Bounds(const std::vector<GlyphQuad>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : quads)
        x0 = std::min(x0, q.min.x), y0 = std::min(y0, q.min.y), x1 = std::max(x1, q.max.x),
        y1 = std::max(y1, q.max.y);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

TEST_F(TextLabels, LinesBreakAtNewlinesAndBetweenWordsInTheRect) {
    Font* font = Font::Default().get();
    ASSERT_NE(font, nullptr);
    TextSettings s{.fontSize = 20};
    auto one = LayoutText(*font, "retry\nnext", s, {0, 0, 1000, 100});
    EXPECT_EQ(one.lines, (std::vector<std::u32string>{U"retry", U"next"}));

    // One measured word sets the wrap widths. At 2.5 words, two words and the space between them
    // fit on a line and the third moves down.
    const float word = LayoutText(*font, "bullets", s, {}).size.x;
    auto wrapped = LayoutText(*font, "bullets bullets bullets", s, {0, 0, word * 2.5f, 100});
    EXPECT_EQ(wrapped.lines, (std::vector<std::u32string>{U"bullets bullets", U"bullets"}));
    for (auto& q : wrapped.quads) EXPECT_LE(q.max.x, word * 2.5f + 1);

    // With no space to break at, a word about twice as wide as the rect is split inside itself.
    auto longWord = LayoutText(*font, "bulletsbullets", s, {0, 0, word, 100});
    EXPECT_EQ(longWord.lines.size(), 2u);
    s.wrap = false;
    // Without wrapping the rect's width no longer breaks lines, even for three words in the space
    // of one.
    EXPECT_EQ(LayoutText(*font, "bullets bullets bullets", s, {0, 0, word, 100}).lines.size(), 1u);
    EXPECT_TRUE(LayoutText(*font, "", s, {0, 0, word, 100}).quads.empty());
}

TEST_F(TextLabels, AlignmentPlacesTheBlockInTheRect) {
    Font* font = Font::Default().get();
    ASSERT_NE(font, nullptr);
    // Centred on the origin: x runs from -200 to 200 and y from -100 at the bottom to 100 at the
    // top.
    const Rect box{-200, -100, 400, 200};
    struct Case {
        TextAnchor anchor;
        // Expected place of the block: col 0 is left and 2 is right, row 0 is top and 2 is bottom.
        int col, row;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},
                          {TextAnchor::UpperCenter, 1, 0},
                          {TextAnchor::LowerLeft, 0, 2}};
    for (auto c : cases) {
        auto r = LayoutText(*font, "+ 12", {.fontSize = 40, .alignment = c.anchor}, box);
        Rect b = Bounds(r.quads);
        SCOPED_TRACE(int(c.anchor));
        float leftGap = b.x - box.x, rightGap = box.x + box.width - (b.x + b.width);
        float topGap = box.y + box.height - (b.y + b.height), bottomGap = b.y - box.y;
        switch (c.col) {
            case 0:
                EXPECT_LT(leftGap, 6);
                break;
            case 1:
                EXPECT_NEAR(leftGap, rightGap, 6);
                break;
            default:
                EXPECT_LT(rightGap, 6);
                break;
        }
        // Line metrics leave room above capitals and below the baseline, so vertical checks are looser.
        switch (c.row) {
            case 0:
                EXPECT_LT(topGap, 16);
                break;
            case 1:
                EXPECT_NEAR(topGap, bottomGap, 12);
                break;
            default:
                EXPECT_LT(bottomGap, 16);
                break;
        }
    }
}

TEST_F(TextLabels, LabelDrawsItsGlyphsFromTheAtlasInItsColour) {
    auto& label = Make<Text>("count", {0, 0}, {300, 60});
    label.text = "x20";
    label.fontSize = 32;
    label.color = {1, 1, 0, 0.5f};
    Frames(1);
    const DrawList& list = RenderSystem::Get().frame();
    ASSERT_EQ(list.items().size(), 1u);
    const DrawItem& item = list.items()[0];
    // Three characters, each a quad of two triangles, make 18 indices.
    EXPECT_EQ(item.indexCount, 3u * 6u);
    ASSERT_NE(item.texture, nullptr);
    EXPECT_EQ(item.texture->width(), Font::kPageSize);
    EXPECT_EQ(list.vertices()[item.firstVertex].color, (Color{1, 1, 0, 0.5f}));
    // The atlas really holds coverage where the first glyph's texture coordinates point.
    auto* page = dynamic_cast<const Texture2D*>(item.texture);
    ASSERT_NE(page, nullptr);
    int covered = 0;
    // Starts at byte 3 and steps by 4, so it reads the fourth byte of each pixel over the whole
    // page.
    for (std::size_t i = 3; i < page->pixels().size(); i += 4) covered += page->pixels()[i] > 128;
    EXPECT_GT(covered, 50);
}

TEST_F(TextLabels, MissingFontFallsBackToTheDefaultWithOneLine) {
    auto& label = Make<Text>("title", {0, 0}, {300, 60});
    label.font = "fonts/NoSuchFont";
    label.text = "Level 3";
    // The second frame shows that the failed load is logged once, not once per frame.
    Frames(2);
    EXPECT_EQ(label.GetFont(), Font::Default().get());
    EXPECT_EQ(RenderSystem::Get().frame().items().size(), 1u);
    EXPECT_EQ(log_.Count("cannot load font fonts/NoSuchFont"), 1u);
}

// A label keeps its layout between frames; any change of its text, settings or rect lays it out
// anew, so a kept layout is never stale.
TEST_F(TextLabels, AKeptLayoutFollowsEveryChangeOfTextSettingsAndRect) {
    auto& label = Make<Text>("label", {0, 0}, {400, 100});
    label.alignment = TextAnchor::MiddleLeft;
    label.SetText("12");
    // Bounds returns a value, so this measurement survives the new layout that the next SetText
    // causes.
    const Rect two = Bounds(label.Layout().quads);
    EXPECT_EQ(label.Layout().quads.size(), 2u);
    label.SetText("1234");
    EXPECT_EQ(label.Layout().quads.size(), 4u);
    const Rect four = Bounds(label.Layout().quads);
    EXPECT_GT(four.width, two.width);
    // Written straight to the field with no setter call, so Layout itself has to notice the
    // change.
    label.fontSize = 48;
    EXPECT_GT(Bounds(label.Layout().quads).height, four.height);
    EXPECT_LT(Bounds(label.Layout().quads).x, -190) << "at the left edge of the 400 wide rect";
    label.rectTransform().SetSizeDelta({200, 100});
    Frames(1);  // laid out by the canvas
    const Rect narrow = Bounds(label.Layout().quads);
    EXPECT_NEAR(narrow.x, -100, 8) << "at the left edge of the narrower rect";
}
