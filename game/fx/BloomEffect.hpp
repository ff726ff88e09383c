#pragma once
// Bright parts glow: the camera's image is shrunk, its bright parts kept, blurred down and across,
// and laid over the image tinted and weighted. Shader "bloom", passes 0 (bright part), 1 (blur
// along "_offsets"), 2 (combine with "_BlurTex").
#include "engine/core/Math.hpp"
#include "game/fx/PostEffectBase.hpp"

namespace game {

class BloomEffect final : public PostEffectBase {
  public:
    BloomEffect() { shader = "bloom"; }

    int downSample = 1;
    int samplerScale = 1;
    engine::Color colorThreshold{0.5f, 0.5f, 0.5f, 1};
    engine::Color bloomColor{1, 1, 1, 1};
    float bloomFactor = 0.5f;

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

}  // namespace game
