#pragma once
// Fades a text label's alpha in or out after a delay, then removes itself (a fade-out also hides
// the object).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UITextFade final : public engine::Component {
  public:
    bool IsFadeOut = true;
    engine::Ref<engine::Text> sprite;
    float DelayTime = 1.2f;
    float AniTime = 0.5f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;

    static UITextFade& AddFadeIn(engine::Text& label, float time, float delayTime);
    static UITextFade& AddFadeOut(engine::Text& label, float time, float delayTime);
    static void RemoveFade(engine::Text& label);

    void Start() override;
    void Update() override;
};

}  // namespace game
