/*
 * Collects draw items with their vertices and indices in shared arrays and puts the items into
 * drawing order. Add and AddQuad go through AddInPlace, which checks the geometry, makes the space
 * and stamps each item with its submission number. Sort then moves only the items, so their
 * offsets into the arrays stay good.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::Add(const DrawKey& key, const Material* material, const Texture* texture,
                   std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    std::span<Vertex> out = AddInPlace(key, material, texture, vertices.size(), indices);
    // A dropped item comes back as an empty span, so nothing is copied.
    std::copy(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(out.size()), out.begin());
}

std::span<Vertex> DrawList::AddInPlace(const DrawKey& key, const Material* material, const Texture* texture,
                                       std::size_t vertexCount, std::span<const std::uint32_t> indices) {
    // Too little geometry for one triangle is skipped without a log line.
    if (vertexCount == 0 || indices.size() < 3) return {};
    if (indices.size() % 3 != 0 ||
        std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertexCount; })) {
        log::Error("draw item dropped: {} indices do not make triangles of {} vertices", indices.size(),
                   vertexCount);
        return {};
    }
    DrawItem item;
    item.key = key;
    item.material = material;
    item.texture = texture;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(vertexCount);
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    item.indexCount = static_cast<std::uint32_t>(indices.size());
    item.sequence = static_cast<std::uint32_t>(items_.size());
    vertices_.resize(vertices_.size() + vertexCount);
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    items_.push_back(item);
    // The caller has to fill these vertices before the next add, since growing vertices_ can move
    // them.
    return {vertices_.data() + item.firstVertex, vertexCount};
}

void DrawList::AddQuad(const DrawKey& key, const Material* material, const Texture* texture,
                       const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(key, material, texture, corners, kQuad);
}

namespace {
bool DrawnBefore(const DrawItem& a, const DrawItem& b) {
    if (a.key.screenSpace != b.key.screenSpace) return !a.key.screenSpace;
    if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
    if (a.key.sortingOrder != b.key.sortingOrder) return a.key.sortingOrder < b.key.sortingOrder;
    if (a.key.z != b.key.z) return a.key.z > b.key.z;  // far first
    // Ties fall back to submission order, which keeps items with equal keys from swapping between
    // frames.
    return a.sequence < b.sequence;
}
}  // namespace

void DrawList::Sort() {
    // Submission numbers are unique, so there is one sorted order: last frame's, when it still
    // holds, is exactly what the sort would give.
    if (lastOrder_.size() == items_.size()) {
        reordered_.clear();
        // lastOrder_ is a permutation of 0 to n-1, so each item is taken once; items submitted
        // with z 1, 3, 2 sort to the order 1, 2, 0.
        for (std::uint32_t s : lastOrder_) reordered_.push_back(items_[s]);
        if (std::is_sorted(reordered_.begin(), reordered_.end(), DrawnBefore)) {
            items_.swap(reordered_);
            return;
        }
    }
    std::sort(items_.begin(), items_.end(), DrawnBefore);
    lastOrder_.clear();
    for (const DrawItem& item : items_) lastOrder_.push_back(item.sequence);
}

}  // namespace engine
