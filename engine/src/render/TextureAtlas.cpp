#include "engine/render/TextureAtlas.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {
TextureAtlas* g_atlas = nullptr;
const StaticReset kReset([] {
    if (g_atlas) g_atlas->Clear();
});

// The standard shaders only sample _MainTex at the item's coordinates; others may read texture
// coordinates as something else, or other textures.
bool SharesPages(const Material* m) {
    if (!m) return true;
    const std::string& s = m->shaderName();
    if (s != shaders::kSprite && s != shaders::kUi && s != shaders::kMesh && s != shaders::kParticleAdditive)
        return false;
    return m->textures().empty() || (m->textures().size() == 1 && m->textures().count("_MainTex"));
}
}  // namespace

TextureAtlas& TextureAtlas::Get() {
    static TextureAtlas atlas;
    g_atlas = &atlas;
    return atlas;
}

TextureAtlas::~TextureAtlas() {
    // Pictures held by statics may go after the atlas at exit.
    g_atlas = nullptr;
}

void TextureAtlas::Forget(const Texture& texture) {
    if (!g_atlas) return;
    auto it = g_atlas->index_.find(&texture);
    if (it == g_atlas->index_.end()) return;
    g_atlas->slots_[it->second].texture = nullptr;
    g_atlas->index_.erase(it);
}

void TextureAtlas::Clear() {
    index_.clear();
    slots_.clear();
    pages_.clear();
    scratch_ = {};
}

const TextureAtlas::Slot* TextureAtlas::Place(const Texture2D& t) {
    if (auto it = index_.find(&t); it != index_.end()) return &slots_[it->second];
    const int w = t.width() + 2, h = t.height() + 2;
    if (t.width() > kMaxSide || t.height() > kMaxSide) return nullptr;
    // Shelves: pictures side by side in rows; a row grows to its tallest picture.
    auto fits = [&](Page& p) {
        if (p.shelfX + w > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        return p.shelfY + h <= kPageSize;
    };
    if (pages_.empty() || !fits(pages_.back())) {
        if (int(pages_.size()) >= kMaxPages) return nullptr;
        pages_.push_back({std::make_unique<RenderTexture>(kPageSize, kPageSize), 0, 0, 0});
    }
    Page& page = pages_.back();
    Slot slot{&t, pages_.size() - 1, page.shelfX, page.shelfY, 0, 0};
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    index_.emplace(&t, slots_.size());
    slots_.push_back(slot);
    return &slots_.back();
}

bool TextureAtlas::Map(const DrawList& list, const DrawItem& it, Mapping& out) {
    const Texture2D* picture = PictureOf(it.material, it.texture);
    return picture && MapOn(*picture, list, it, out);
}

const Texture2D* TextureAtlas::PictureOf(const Material* material, const Texture* texture) {
    if (!SharesPages(material)) return nullptr;
    const Texture* shown = texture ? texture : material ? material->mainTexture() : nullptr;
    if (!shown) shown = Texture2D::White().get();
    return dynamic_cast<const Texture2D*>(shown);
}

bool TextureAtlas::MapOn(const Texture2D& picture, const DrawList& list, const DrawItem& it, Mapping& out) {
    // A one-texel picture reads the same everywhere, so its coordinates do not matter.
    const bool white = picture.width() == 1 && picture.height() == 1;
    if (!white) {
        // Up to half a texel past the edge still reads only the slot's border of edge texels. A cut
        // piece's coordinates are interpolated and come out a rounding below 0 or above 1; refusing
        // them would draw such pieces on their own and split the run they belong to.
        const float du = 0.5f / float(picture.width()), dv = 0.5f / float(picture.height());
        const Vertex* v = list.vertices().data() + it.firstVertex;
        for (std::uint32_t k = 0; k < it.vertexCount; ++k)
            if (v[k].uv.x < -du || v[k].uv.x > 1 + du || v[k].uv.y < -dv || v[k].uv.y > 1 + dv) return false;
    }
    const Slot* slot = Place(picture);
    if (!slot) return false;
    const float size = float(kPageSize);
    out.page = pages_[slot->page].texture.get();
    out.offset = {float(slot->x + 1) / size, float(slot->y + 1) / size};
    out.scale = {float(picture.width()) / size, float(picture.height()) / size};
    out.white = white;
    return true;
}

bool TextureAtlas::Slot::current(std::uint64_t g) const {
    return !texture || (generation == g && revision == texture->revision());
}

void TextureAtlas::Copy(Slot& s, std::uint64_t generation, const Upload& upload) {
    // The picture with a border of its own edge texels.
    const int w = s.texture->width(), h = s.texture->height(), bw = w + 2, bh = h + 2;
    const auto& px = s.texture->pixels();
    scratch_.resize(std::size_t(bw) * std::size_t(bh) * 4);
    for (int y = 0; y < bh; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        const std::uint8_t* row = px.data() + std::size_t(sy) * std::size_t(w) * 4;
        std::uint8_t* out = scratch_.data() + std::size_t(y) * std::size_t(bw) * 4;
        std::memcpy(out, row, 4);
        std::memcpy(out + 4, row, std::size_t(w) * 4);
        std::memcpy(out + std::size_t(bw - 1) * 4, row + std::size_t(w - 1) * 4, 4);
    }
    upload(*pages_[s.page].texture, s.x, s.y, bw, bh, scratch_.data());
    s.generation = generation;
    s.revision = s.texture->revision();
}

void TextureAtlas::Sync(std::uint64_t generation, const Upload& upload) {
    for (Slot& s : slots_)
        if (!s.current(generation)) Copy(s, generation, upload);
}

bool TextureAtlas::Preload(const Texture2D& picture, std::uint64_t generation, const Upload& upload) {
    const Slot* placed = Place(picture);
    if (!placed) return false;
    Slot& s = slots_[std::size_t(placed - slots_.data())];
    if (!s.current(generation)) Copy(s, generation, upload);
    return true;
}

}  // namespace engine
