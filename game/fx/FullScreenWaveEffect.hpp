#pragma once
// A ripple that starts by itself every `wavetTimeTickMin` to `wavetTimeTickMax` seconds at a random
// point of the screen's middle (0.3 to 0.7 each way). Shader "wave".
#include <optional>

#include "engine/core/Math.hpp"
#include "game/core/CoolTime.hpp"
#include "game/fx/PostEffectBase.hpp"

namespace game {

class FullScreenWaveEffect final : public PostEffectBase {
  public:
    FullScreenWaveEffect() { shader = "wave"; }

    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float waveSpeed = 0.3f;
    float wavetTimeTickMin = 1;
    float wavetTimeTickMax = 2;
    std::optional<CoolTime> TimeTick;
    float waveStartTime = 0;
    engine::Vec4 startPos{0.5f, 0.5f, 0, 0};

    void WaveStart(engine::Vec2 screenPixels);
    void RandWave();

    void Start() override;
    void Update() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    bool LeavesImageUnchanged() const override;
};

}  // namespace game
