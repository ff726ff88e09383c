#pragma once
// The one-time tip pointing at the burst button, until the player has used a burst once (saved
// as "TipedBurst").
#include "engine/core/Component.hpp"

namespace game {

class ClickToBurstUI final : public engine::Component {
  public:
    static inline ClickToBurstUI* ui = nullptr;
    static constexpr const char* kSaveKey = "TipedBurst";

    bool TipedBurst = false;
    bool isShowing = false;

    void Awake() override;
    void OnDestroy() override;

    void checkShowTips();
    void checkHideTips();
    void ShowTips();
    void HideTips();
};

}  // namespace game
