#pragma once
// Small pictures share a few large pages, so that items with different pictures but the same
// material draw as one batch. Placing a picture needs only its size: its pixels are copied into a
// page only for a device that draws, when the picture is new there or its pixels changed. Each
// picture keeps a one-texel border copied from its own edge, so filtering at its edges reads what
// a clamped texture of its own would.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class DrawList;
class Material;
struct DrawItem;
class RenderTexture;
class Texture;
class Texture2D;

class TextureAtlas {
  public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxSide = 1024;  // larger pictures keep their own texture
    static constexpr int kMaxPages = 4;

    // The process's atlas (pictures outlive engines; emptied when an engine goes).
    static TextureAtlas& Get();
    ~TextureAtlas();
    // A picture that is going: its place is not handed out again (the page keeps the hole).
    static void Forget(const Texture& texture);

    // Where an item's picture sits on a page, placing it on first use. The item's texture
    // coordinates become `offset + uv * scale` (`white`: the centre, for a one-texel picture).
    struct Mapping {
        const RenderTexture* page = nullptr;
        Vec2 offset, scale;
        bool white = false;
        Vec2 Apply(Vec2 uv) const {
            return white ? offset + scale * 0.5f : offset + Vec2{uv.x * scale.x, uv.y * scale.y};
        }
    };
    // False when the item keeps its own texture: a large picture, a render image, a shader that
    // is not a standard one, or texture coordinates more than half a texel outside the picture
    // (they would read its neighbours on the page instead of its clamped edge).
    bool Map(const DrawList& list, const DrawItem& item, Mapping& out);
    // Map in two halves, for a caller that maps many items of one material and texture: the
    // picture they show (null when they keep their own texture), then the item on it.
    static const Texture2D* PictureOf(const Material* material, const Texture* texture);
    bool MapOn(const Texture2D& picture, const DrawList& list, const DrawItem& item, Mapping& out);
    // Copies the pictures a device of `generation` has not got (or whose pixels changed) into
    // its pages through `upload` (page, x, y, width, height, RGBA rows).
    using Upload = std::function<void(const RenderTexture&, int, int, int, int, const std::uint8_t*)>;
    void Sync(std::uint64_t generation, const Upload& upload);
    // Places a picture ahead of its first draw and copies it in now (background loads spread
    // their uploads over frames); false when it does not go in an atlas.
    bool Preload(const Texture2D& picture, std::uint64_t generation, const Upload& upload);
    void Clear();
    // The pages, for a device that frees what it holds for them as it goes.
    template <class F>
    void ForEachPage(F&& f) const {
        for (const Page& p : pages_) f(*p.texture);
    }

    std::size_t pageCount() const { return pages_.size(); }

  private:
    struct Slot {
        const Texture2D* texture = nullptr;  // null once the picture is gone
        std::size_t page = 0;
        int x = 0, y = 0;                            // of the bordered rectangle, in texels
        std::uint64_t generation = 0, revision = 0;  // what the device has
        bool current(std::uint64_t g) const;
    };
    struct Page {
        std::unique_ptr<RenderTexture> texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    const Slot* Place(const Texture2D& t);
    void Copy(Slot& slot, std::uint64_t generation, const Upload& upload);

    std::vector<Page> pages_;
    std::vector<Slot> slots_;
    std::unordered_map<const Texture*, std::size_t> index_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine
