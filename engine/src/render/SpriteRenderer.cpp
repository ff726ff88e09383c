/*
 * Draws a picture as one quad. The sprite field names the picture, and texture() loads it when the
 * name differs from the last one loaded, so size() and Collect follow edits of the field. Collect
 * works out the corners from size, pivot and flips, then moves them into the world.
 */
#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

SHARDFALL_COMPONENT(SpriteRenderer) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("shader", &SpriteRenderer::shader)
        .Field<std::string>("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field<int>("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::SetSprite(std::string resourcePath) {
    sprite = std::move(resourcePath);
    texture();
}

void SpriteRenderer::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    sprite = texture_ ? texture_->name() : std::string();
    // Kept equal to sprite; otherwise the next texture() call would see a new name and replace the
    // given texture.
    loadedSprite_ = sprite;
}

const std::shared_ptr<Texture2D>& SpriteRenderer::texture() {
    // Templates write `sprite` directly, so the picture follows the field.
    if (sprite != loadedSprite_) {
        texture_ = sprite.empty() ? nullptr : Texture2D::Load(sprite);
        loadedSprite_ = sprite;
    }
    return texture_;
}

Vec2 SpriteRenderer::size() {
    auto& t = texture();
    if (!t) return {};
    return {t->width() / kPixelsPerUnit, t->height() / kPixelsPerUnit};
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    return Material::Shared(shader.empty() ? shaders::kSprite : std::string_view(shader));
}

void SpriteRenderer::Collect(DrawList& out, const RenderView&) {
    auto& t = texture();
    if (!t) return;
    Vec2 s = size();
    // The pivot is a fraction of the size: a 2 x 1 sprite with pivot 0.5, 0.5 runs from -1, -0.5
    // to 1, 0.5 around the object's position.
    float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    float x1 = x0 + s.x, y1 = y0 + s.y;
    // A flip swaps texture coordinates and leaves the corners alone, so the quad stays in place:
    // with flipX, u runs from 1 on the left to 0 on the right.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    // Pictures are stored from the top row down, so v = 0 is the top edge.
    float vTop = flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
    Affine2 m = transform().LocalToWorld();
    float z = transform().position().z;
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = m.Apply({x, y});
        return Vertex{{p.x, p.y, z}, {u, v}, color};
    };
    // Lower left, lower right, upper right, upper left.
    const Vertex quad[4] = {corner(x0, y0, u0, vBottom), corner(x1, y0, u1, vBottom),
                            corner(x1, y1, u1, vTop), corner(x0, y1, u0, vTop)};
    DrawKey key = MakeKey();
    key.z = z;
    out.AddQuad(key, sharedMaterial().get(), t.get(), quad);
}

}  // namespace engine
