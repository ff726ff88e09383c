#pragma once
// "Tap the screen": shown only on level 1 of the very first play, hidden at the first shot.
#include "engine/core/Component.hpp"

namespace game {

class TapTheScreenUI final : public engine::Component {
  public:
    static inline TapTheScreenUI* ui = nullptr;

    void Start() override;
    void OnDestroy() override;
    void HideVisible();
};

}  // namespace game
