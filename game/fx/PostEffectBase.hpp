#pragma once
// The base of the camera's screen effects: owns the material made from the effect's shader.
#include <memory>
#include <string>

#include "engine/render/ImageEffect.hpp"
#include "engine/render/Material.hpp"

namespace game {

class PostEffectBase : public engine::ImageEffect {
  public:
    std::string shader;  // the effect's shader by name

    // Made from `shader` on first use and kept; null while the shader cannot be had.
    engine::Material* _Material();
    static std::shared_ptr<engine::Material> GenerateMaterial(const std::string& shaderName);

  protected:
    std::shared_ptr<engine::Material> _material;
};

}  // namespace game
