#pragma once
// The offer shown 2.3 s after a clear: a rewarded video whose reward fills the gauge for the next
// level.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class FreeBurst final : public engine::Component {
  public:
    static constexpr float kShowDelay = 2.3f;

    // The offer's video button; its tap runs ShowRewardedAd.
    engine::Ref<engine::GameObject> videoButton;
    bool isButtonActive = true;

    void Start() override;

    void flushPercent();
    void ShowThis();
    void SetButtonVisible();
    void ShowRewardedAd();
};

}  // namespace game
