#pragma once
// A flash on every point gain: full alpha for 0.07 s, then a fade of 0.02 a frame.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class WaveUI final : public engine::Component {
  public:
    engine::Ref<engine::Image> spr;
    CoolTime lastTime{0.07f};
    bool isStartBlink = false;
    float Rate = 0;

    void Awake() override;
    void Update() override;

    void complitePercent(int p);
    void StartBlink();
    void SetAlphaRate(float rate);
};

}  // namespace game
