#pragma once
// What renderers hand the back end each frame: triangle lists with a material, a texture and a
// sorting key. World items are in world units; screen items (UI) in game-area pixels from the
// lower left corner and are drawn over the world after post-processing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Material;
class Texture;

struct Vertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// Drawn in order of sorting layer, then sorting order, then z from far (large) to near; ties keep
// the order of submission.
struct DrawKey {
    int sortingLayer = 0;  // the layer's value (its index in the layer list)
    int sortingOrder = 0;
    float z = 0;
    bool screenSpace = false;
};

struct DrawItem {
    DrawKey key;
    const Material* material = nullptr;  // null: the standard sprite (world) or ui (screen) material
    const Texture* texture = nullptr;    // null: the material's "_MainTex", else white
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint32_t sequence = 0;
};

class DrawList {
  public:
    void Clear();
    // Adds a triangle list; indices are relative to `vertices`. Out-of-range indices drop the item.
    void Add(const DrawKey& key, const Material* material, const Texture* texture,
             std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
    // The same for a caller that writes its `vertexCount` vertices straight into the list: they are
    // returned to be filled (empty when the item was dropped).
    std::span<Vertex> AddInPlace(const DrawKey& key, const Material* material, const Texture* texture,
                                 std::size_t vertexCount, std::span<const std::uint32_t> indices);
    // Adds a quad from corners in order lower left, lower right, upper right, upper left.
    void AddQuad(const DrawKey& key, const Material* material, const Texture* texture,
                 const Vertex (&corners)[4]);
    // Into drawing order. Frames mostly submit the same items in the same order, so the last
    // frame's order is tried first: one pass checks it, and the result is the one a sort gives.
    void Sort();

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    std::vector<DrawItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> lastOrder_;  // submission numbers in the last sorted order
    std::vector<DrawItem> reordered_;       // scratch of Sort, kept for its storage
};

}  // namespace engine
