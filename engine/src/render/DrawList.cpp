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
    if (vertices.empty() || indices.size() < 3) return;
    if (indices.size() % 3 != 0 ||
        std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertices.size(); })) {
        log::Error("draw item dropped: {} indices do not make triangles of {} vertices", indices.size(),
                   vertices.size());
        return;
    }
    DrawItem item;
    item.key = key;
    item.material = material;
    item.texture = texture;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    item.indexCount = static_cast<std::uint32_t>(indices.size());
    item.sequence = static_cast<std::uint32_t>(items_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    items_.push_back(item);
}

void DrawList::AddQuad(const DrawKey& key, const Material* material, const Texture* texture,
                       const Vertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(key, material, texture, corners, kQuad);
}

void DrawList::Sort() {
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.key.screenSpace != b.key.screenSpace) return !a.key.screenSpace;
        if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
        if (a.key.sortingOrder != b.key.sortingOrder) return a.key.sortingOrder < b.key.sortingOrder;
        if (a.key.z != b.key.z) return a.key.z > b.key.z;  // far first
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
