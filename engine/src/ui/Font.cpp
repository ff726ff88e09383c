/*
 * Loads TrueType fonts through stb_truetype, caches them by resource path, and rasterises glyphs
 * on demand into square RGBA atlas pages. GetGlyph writes pixels into pages in memory and marks
 * them dirty; Upload then creates or refreshes the texture of the same index. Upload therefore has
 * to run after the glyphs of a draw are requested and before their textures are used.
 */
#include "engine/ui/Font.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "ui/FontCheck.hpp"
#include "ui/StbTrueType.hpp"

namespace engine {

struct Font::Impl {
    // The stb font info points into this string, so it must stay unchanged once stbtt_InitFont has
    // run.
    std::string bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // shelfX is where the last glyph of the current row ended, shelfY the row's top, and
    // shelfHeight its tallest glyph plus padding.
    struct Page {
        std::vector<std::uint8_t> rgba;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
    };
    std::vector<Page> pages;
    // Pixels per font unit, chosen so that one em is px tall: 2048 units per em at 16 px give 16 /
    // 2048 = 0.0078125.
    float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, float(px)); }
};

namespace {
struct Cache {
    std::shared_ptr<Font> defaultFont;
    bool defaultTried = false;
    // The transparent std::less<> lets Load search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<Font>, std::less<>> byPath;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
const StaticReset kReset([] { TheCache() = Cache{}; });

constexpr int kPadding = 1;
}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // A system font is trusted as installed; fonts named by content go through FromBytes.
    std::shared_ptr<Font> f(new Font());
    f->impl_->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* data = reinterpret_cast<const unsigned char*>(f->impl_->bytes.data());
    if (f->impl_->bytes.size() < 64) return nullptr;
    // Index 0 means the only font of a plain file or the first one of a collection; a negative
    // result means neither was recognised.
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, data, offset)) return nullptr;
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    return f;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string& error) {
    std::shared_ptr<Font> f(new Font());
    f->impl_->bytes = std::move(bytes);
    // Taken after the move, because stb must point into the font's own string and not the
    // caller's.
    auto* data = reinterpret_cast<const unsigned char*>(f->impl_->bytes.data());
    // stb reads offsets from the file without bounds checks: every table it reads is checked first.
    if (!detail::CheckTrueType(f->impl_->bytes, error)) return nullptr;
    if (!stbtt_InitFont(&f->impl_->info, data, 0)) return error = "not a TrueType font", nullptr;
    // Pair kerning from GPOS is read without bounds checks; the checked kern table serves instead.
    f->impl_->info.gpos = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
    return f;
}

std::shared_ptr<Font> Font::Default() {
    Cache& c = TheCache();
    if (!c.defaultTried) {
        // Set before loading, so a failed load is tried and logged once rather than on each call.
        c.defaultTried = true;
        c.defaultFont = FromFile(kDefaultFile);
        if (!c.defaultFont)
            log::Error("cannot load the default font {} (is fonts-dejavu-core installed?)", kDefaultFile);
    }
    return c.defaultFont;
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    if (resourcePath.empty()) return Default();
    Cache& c = TheCache();
    if (auto it = c.byPath.find(resourcePath); it != c.byPath.end()) return it->second;
    std::shared_ptr<Font> f;
    std::string error;
    if (auto bytes = Resources::ReadFile(resourcePath, ".ttf", error))
        f = FromBytes(std::move(*bytes), error);
    if (!f) log::Error("cannot load font {} ({}): using the default font", std::string(resourcePath), error);
    if (!f) f = Default();
    // The fallback is stored under the requested path too, so a bad font is read and logged once
    // until the cache is cleared.
    c.byPath.emplace(std::string(resourcePath), f);
    return f;
}

void Font::ClearCache() {
    // Fonts still held through a shared_ptr elsewhere live on; the default font may be tried again
    // after this.
    TheCache() = Cache{};
}

float Font::Ascent(int px) const {
    return float(impl_->ascent) * impl_->Scale(px);
}
float Font::Descent(int px) const {
    return float(impl_->descent) * impl_->Scale(px);
}
float Font::LineHeight(int px) const {
    // Descent is normally negative, so subtracting it adds height: 1900 - (-500) + 0 = 2400 units,
    // which is 18.75 px at 16 px and 2048 units per em.
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px);
}

float Font::Kerning(char32_t left, char32_t right, int px) const {
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->Scale(px);
}

const Glyph& Font::GetGlyph(char32_t cp, int px) {
    // The low 16 bits hold the size and the code point sits above them, so each size of a
    // character is a separate entry and sizes must stay below 65536.
    const std::uint64_t key = (std::uint64_t(cp) << 16) | std::uint64_t(px & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const float scale = impl_->Scale(px);
    int glyphIndex = stbtt_FindGlyphIndex(&impl_->info, int(cp));  // 0: the font's missing-glyph box
    if (glyphIndex < 0 || glyphIndex >= impl_->info.numGlyphs) glyphIndex = 0;  // a map naming no glyph
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex, &advance, &bearing);
    g.advance = float(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph with no bitmap, such as a space, or one too big for a page keeps its advance but
    // gets no atlas place. It is cached all the same.
    if (w > 0 && h > 0 && w + 2 * kPadding <= kPageSize && h + 2 * kPadding <= kPageSize) {
        // Shelf packing: rows of glyphs left to right, a new row when one is full, a new page when
        // the page is.
        if (impl_->pages.empty()) impl_->pages.push_back({});
        auto* page = &impl_->pages.back();
        if (page->shelfX + w + kPadding > kPageSize) {
            page->shelfY += page->shelfHeight + kPadding;
            page->shelfX = 0;
            page->shelfHeight = 0;
        }
        // The size test above ensures that the glyph fits on a fresh page. Earlier pages are not
        // searched for gaps again.
        if (page->shelfY + h + 2 * kPadding > kPageSize) {
            impl_->pages.push_back({});
            page = &impl_->pages.back();
        }
        if (page->rgba.empty()) {
            // White with zero alpha: only alpha receives coverage, so filtering at a glyph's edge
            // does not blend in a dark colour.
            page->rgba.assign(std::size_t(kPageSize) * kPageSize * 4, 255);
            for (std::size_t i = 3; i < page->rgba.size(); i += 4) page->rgba[i] = 0;
        }
        const int px0 = page->shelfX + kPadding, py0 = page->shelfY + kPadding;
        std::vector<unsigned char> mono(std::size_t(w) * std::size_t(h));
        stbtt_MakeGlyphBitmap(&impl_->info, mono.data(), w, h, w, scale, scale, glyphIndex);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                page->rgba[(std::size_t(py0 + y) * kPageSize + std::size_t(px0 + x)) * 4 + 3] =
                    mono[std::size_t(y) * w + x];
        page->dirty = true;
        // A 10 px wide glyph at shelfX 0 fills columns 1 to 10 and leaves shelfX at 11; the next
        // starts at 12, so column 11 stays empty between them.
        page->shelfX = px0 + w;
        page->shelfHeight = std::max(page->shelfHeight, h + kPadding);
        g.page = int(impl_->pages.size()) - 1;
        // stb's box is y down from the baseline; ours is y up.
        g.min = {float(x0), float(-y1)};
        g.max = {float(x1), float(-y0)};
        const float inv = 1.0f / kPageSize;
        // Atlas rows run downwards, so the glyph's lower edge (min) maps to the larger row, py0 +
        // h.
        g.uvMin = {float(px0) * inv, float(py0 + h) * inv};
        g.uvMax = {float(px0 + w) * inv, float(py0) * inv};
    }
    return glyphs_.emplace(key, g).first->second;
}

void Font::Upload() {
    for (std::size_t i = 0; i < impl_->pages.size(); ++i) {
        auto& page = impl_->pages[i];
        // Pages are only appended, so textures_ stays parallel to them and Glyph::page indexes
        // both.
        if (i >= textures_.size()) {
            textures_.push_back(Texture2D::FromPixels(kPageSize, kPageSize, page.rgba, "font atlas"));
            page.dirty = false;
        } else if (page.dirty) {
            textures_[i]->SetPixels(page.rgba);
            page.dirty = false;
        }
    }
}

}  // namespace engine
