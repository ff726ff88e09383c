/*
 * Breaks text into lines and places a quad for each drawable glyph inside a rect whose y axis
 * points up. LayoutText decodes the text, splits it at newlines, lets Wrap break paragraphs that
 * are too wide, then aligns the whole block vertically and each line horizontally. It returns the
 * lines, the quads and the size of the block.
 */
#include "engine/ui/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

namespace {
// Adds kerning only between neighbours inside the range, just as the placing loop does, so centred
// and right-aligned lines end where they were measured to.
float Width(Font& font, const std::u32string& line, std::size_t from, std::size_t to, int px) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += font.GetGlyph(line[i], px).advance;
        if (i + 1 < to) w += font.Kerning(line[i], line[i + 1], px);
    }
    return w;
}

// Breaks one paragraph into lines no wider than `maxWidth`, between words where it can.
void Wrap(Font& font, const std::u32string& para, int px, float maxWidth, std::vector<std::u32string>& out) {
    std::size_t start = 0;
    while (start < para.size()) {
        std::size_t end = start, lastBreak = std::u32string::npos;
        float w = 0;
        while (end < para.size()) {
            float add = font.GetGlyph(para[end], px).advance +
                        (end > start ? font.Kerning(para[end - 1], para[end], px) : 0);
            // Spaces may run past the edge, and the first character of a line is taken even if it
            // is too wide; without that the outer loop would not advance.
            if (para[end] != U' ' && w + add > maxWidth && end > start) break;
            if (para[end] == U' ') lastBreak = end;
            w += add;
            ++end;
        }
        if (end >= para.size()) {
            out.push_back(para.substr(start));
            break;
        }
        // Goes back to the last space, or cuts inside the word if there is none. With advances of
        // 10, no kerning and maxWidth 35, "aa bb" stops at the first b (30 + 10 > 35) and gives
        // "aa" and "bb".
        if (lastBreak != std::u32string::npos && lastBreak > start) {
            out.push_back(para.substr(start, lastBreak - start));
            start = lastBreak;
        } else {
            out.push_back(para.substr(start, end - start));
            start = end;
        }
        while (start < para.size() && para[start] == U' ') ++start;  // spaces at a break vanish
    }
    // A blank paragraph still takes up a line.
    if (para.empty()) out.emplace_back();
}
}  // namespace

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayoutResult r;
    const int px = std::clamp(s.fontSize, 1, 1000);
    const std::u32string all = DecodeUtf8(text);
    std::size_t from = 0;
    while (true) {
        std::size_t nl = all.find(U'\n', from);
        std::u32string para = all.substr(from, nl == std::u32string::npos ? std::u32string::npos : nl - from);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        // Without a positive width there is nothing to wrap to, so the paragraph stays whole.
        if (s.wrap && rect.width > 0)
            Wrap(font, para, px, rect.width, r.lines);
        else
            r.lines.push_back(para);
        if (nl == std::u32string::npos) break;
        from = nl + 1;
    }
    // The loop adds one empty line even for empty text; clearing it makes the block's height 0.
    if (text.empty()) r.lines.clear();

    const float ascent = font.Ascent(px), descent = font.Descent(px);
    const float lineHeight = font.LineHeight(px) * s.lineSpacing;
    const int n = int(r.lines.size());
    // Line spacing counts only between lines. Ascent 16, descent -4 and line height 24 give three
    // lines a height of 20 + 48 = 68.
    const float blockHeight = n == 0 ? 0 : ascent - descent + float(n - 1) * lineHeight;
    // Relies on the alignments being numbered row by row: 5 gives column 2 and row 1, the middle
    // right.
    const int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
    // The top edge of the block. A block 68 high in the middle of a rect 100 high starts 84 above
    // the bottom, leaving 16 on both sides.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) / 2
                                 : rect.y + blockHeight;
    float widest = 0;
    for (int li = 0; li < n; ++li) {
        const auto& line = r.lines[std::size_t(li)];
        const float w = Width(font, line, 0, line.size(), px);
        widest = std::max(widest, w);
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) / 2 : rect.x + rect.width - w;
        // Whole pixels keep glyphs sharp at scale 1.
        x = std::round(x);
        // Each baseline is rounded from the exact top, so rounding errors do not add up from line
        // to line.
        const float baseline = std::round(top - ascent - float(li) * lineHeight);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.GetGlyph(line[i], px);
            // A glyph without a page, marked by a negative number, draws nothing but still moves x
            // on.
            if (g.page >= 0)
                r.quads.push_back({{x + g.min.x, baseline + g.min.y},
                                   {x + g.max.x, baseline + g.max.y},
                                   g.uvMin,
                                   g.uvMax,
                                   g.page});
            x += g.advance;
            if (i + 1 < line.size()) x += font.Kerning(line[i], line[i + 1], px);
        }
    }
    r.size = {widest, blockHeight};
    return r;
}

}  // namespace engine
