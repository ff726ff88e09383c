#pragma once
// Fades a UI image's alpha in or out after a delay, then removes itself (a fade-out also hides the
// object).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class UIImageFade final : public engine::Component {
  public:
    bool IsFadeOut = true;
    engine::Ref<engine::Image> sprite;
    float DelayTime = 1.2f;
    float AniTime = 0.5f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;

    static UIImageFade& AddFadeIn(engine::Image& image, float time, float delayTime);
    static UIImageFade& AddFadeOut(engine::Image& image, float time, float delayTime);
    static void RemoveFade(UIImageFade* fade);

    void Start() override;
    void Update() override;

  private:
    void Finish();
};

}  // namespace game
