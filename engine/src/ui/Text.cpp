/*
 * Draws a string as one quad per visible glyph. Populate gets the font, takes the laid-out quads
 * from Layout and adds each to the mesh part of its font page. Font and layout are both cached and
 * checked against the current fields on use, so changing a field directly is enough to refresh
 * them.
 */
#include "engine/ui/Text.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

SHARDFALL_COMPONENT(Text) {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field<Color>("color", &Text::color)
        .Field<bool>("raycastTarget", &Text::raycastTarget)
        .Enum("alignment", &Text::alignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
               "LowerLeft", "LowerCenter", "LowerRight"})
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing);
}

Font* Text::GetFont() {
    // The flag covers the first call, when both names may still be equal. It also keeps a null
    // result from being loaded again until the name changes.
    if (!fontLoaded_ || loadedFont_ != font) {
        font_ = Font::Load(font);
        loadedFont_ = font;
        fontLoaded_ = true;
    }
    return font_.get();
}

const TextLayoutResult& Text::Layout() {
    static const TextLayoutResult kNone;
    Font* f = GetFont();
    if (!f) return kNone;
    // Everything the layout depends on must be in this key; an input left out would leave old
    // quads on screen after it changes.
    LayoutKey key{text, f, fontSize, alignment, wrap, lineSpacing, rectTransform().rect()};
    if (!hasLayout_ || !(key == laidOut_)) {
        layout_ = LayoutText(*f, text, {fontSize, alignment, wrap, lineSpacing}, key.rect);
        laidOut_ = std::move(key);
        hasLayout_ = true;
    }
    return layout_;
}

// Measures without wrapping and without a rect, and leaves the cached layout alone.
Vec2 Text::preferredSize() {
    Font* f = GetFont();
    if (!f) return {};
    return LayoutText(*f, text, {fontSize, TextAnchor::UpperLeft, false, lineSpacing}, {}).size;
}

void Text::Populate(UiMesh& out) {
    if (text.empty()) return;
    Font* f = GetFont();
    if (!f) return;
    const TextLayoutResult& r = Layout();
    // Comes after Layout, since laying out is what asks the font for glyphs.
    f->Upload();
    const Color c = drawColor();
    const auto& pages = f->pages();
    for (const GlyphQuad& q : r.quads)
        if (q.page >= 0 && std::size_t(q.page) < pages.size())
            out.AddQuad(pages[std::size_t(q.page)].get(), q.min, q.max, q.uvMin, q.uvMax, c);
}

}  // namespace engine
