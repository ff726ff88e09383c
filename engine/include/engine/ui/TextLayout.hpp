#pragma once
// Lays UTF-8 text out in a rect: lines break at "\n" and, with wrapping, between words (a word
// wider than the rect breaks between letters); lines align left, centre or right and the block
// top, middle or bottom. Bytes that are not UTF-8 show as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
};

struct GlyphQuad {
    Vec2 min, max, uvMin, uvMax;
    int page = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<std::u32string> lines;
    Vec2 size;  // width of the longest line, height of the block
};

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextSettings& settings,
                            const Rect& rect);

}  // namespace engine
