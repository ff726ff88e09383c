#pragma once
// A ripple where the player presses: restarted every frame the press is held, kept at full
// strength for `waveLastTime` seconds after it is released, then faded out over
// `waveFadeoutTime`. Shader "wave".
#include "engine/core/Math.hpp"
#include "game/fx/PostEffectBase.hpp"

namespace game {

class WaterWaveEffect final : public PostEffectBase {
  public:
    WaterWaveEffect() { shader = "wave"; }

    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float totalFactorNow = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float waveStartTime = 0;
    engine::Vec4 startPos{0.5f, 0.5f, 0, 0};
    float waveLastTime = 0.3f;
    float waveFadeoutTime = 0.1f;
    float waveLastTimeLeft = 0.3f;
    float waveFadeoutTimeLeft = 0.1f;

    void WaveStart(engine::Vec2 screenPixels);

    void Update() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    bool LeavesImageUnchanged() const override;
};

}  // namespace game
