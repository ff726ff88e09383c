#pragma once
// The clear sequence: the wave effect at once, the ribbon and a shake at 0.3 s, the next button at
// 2.3 s; its tap starts the next level.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class NextButton final : public engine::Component {
  public:
    static constexpr const char* kRibbon = "Image/UI/CDT";

    engine::Ref<engine::GameObject> waveEffect;
    engine::Ref<engine::GameObject> cdEffect;
    bool isButtonActive = true;

    void Start() override;

    void flushPercent();
    void ShowCaidai();
    void SetButtonVisible();
    void disableWaveEffect();
    void resetgame();
    void clicknext();
};

}  // namespace game
