#pragma once
// A textured quad: the picture's size at 100 pixels per unit, placed by its pivot (0..1 of the
// picture, (0.5, 0.5) is the centre), tinted by `color`.
#include <memory>
#include <string>

#include "engine/render/Renderer.hpp"

namespace engine {

class Texture2D;

class SpriteRenderer final : public Renderer {
  public:
    static constexpr float kPixelsPerUnit = 100.0f;

    std::string sprite;  // resource path of the picture ("" draws nothing)
    Color color = Color::White();
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false, flipY = false;
    std::string shader;  // "" uses the sprite shader; e.g. "particle_additive"

    // Swaps the picture; a missing one gives the white stand-in and a log line.
    void SetSprite(std::string resourcePath);
    void SetTexture(std::shared_ptr<Texture2D> texture);
    const std::shared_ptr<Texture2D>& texture();
    // Size in local units (before the transform's scale).
    Vec2 size();

    void Collect(DrawList& out, const RenderView& view) override;

  protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

  private:
    std::shared_ptr<Texture2D> texture_;
    std::string loadedSprite_;
};

}  // namespace engine
