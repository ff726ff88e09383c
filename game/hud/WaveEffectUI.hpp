#pragma once
// Spawns a wave effect ("Image/UI/Wave") at each counting step, at most one per 0.01 s.
#include "engine/core/Component.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class WaveEffectUI final : public engine::Component {
  public:
    static constexpr const char* kWave = "Image/UI/Wave";

    CoolTime aniCd{0.01f};

    void Start() override;
    void Update() override;
    void ShowWaveEffect();
};

}  // namespace game
