#pragma once
// An endless blink of a text label between MinAlpha and 1, after a delay.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UITextBlink final : public engine::Component {
  public:
    bool IsFadeOut = true;
    engine::Ref<engine::Text> sprite;
    float DelayTime = 1.2f;
    float FadeInTime = 0.5f;
    float FadeOutTime = 0.5f;
    float MinAlpha = 0.2f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;

    static UITextBlink& AddBlink(engine::Text& label, float OutTime, float InTime, float delayTime);
    static void RemoveBlink(engine::Text& label);

    void Start() override;
    void Update() override;
};

}  // namespace game
