/*
 * Collects quads into one mesh part per texture and gives drawn UI components their shared basics:
 * a RectTransform, the Canvas above them and a colour multiplied by a tint. AddQuad finds its part
 * through PartFor, then appends four vertices and six indices that start at the part's current
 * vertex count.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

UiMesh::Part& UiMesh::PartFor(const Texture* texture) {
    for (std::size_t i = 0; i < partsInUse; ++i)
        if (parts[i].texture == texture) return parts[i];
    // The list grows only when its parts are all in use. Growing can move them, so a reference
    // from an earlier call may dangle.
    if (partsInUse == parts.size()) parts.push_back({});
    Part& p = parts[partsInUse++];
    p.texture = texture;
    return p;
}

void UiMesh::AddQuad(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
    Part& part = PartFor(texture);
    auto base = std::uint32_t(part.vertices.size());
    part.vertices.push_back({{p0.x, p0.y, 0}, {uv0.x, uv0.y}, c});
    part.vertices.push_back({{p1.x, p0.y, 0}, {uv1.x, uv0.y}, c});
    part.vertices.push_back({{p1.x, p1.y, 0}, {uv1.x, uv1.y}, c});
    part.vertices.push_back({{p0.x, p1.y, 0}, {uv0.x, uv1.y}, c});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) part.indices.push_back(base + i);
}

void Graphic::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() {
    return gameObject().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace engine
