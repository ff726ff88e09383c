#pragma once
// A world object (sprite with a 2D collider) that reacts to touches like a button, driven by
// the scene's WorldTouchEvent: pressed, clicked (press and release both on it) and back to
// normal (every release anywhere).
#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"

namespace game {

class WorldTouchAble final : public engine::Component {
  public:
    engine::ClickEvent onClick;
    engine::ClickEvent onDown;
    engine::ClickEvent onBackToNormal;
    bool _IsTouchDown = false;

    void OnTouchDown();
    void OnTouchUp();
    void BackToNormal();

    // After the release test of WorldTouchEvent, which runs in Update.
    void LateUpdate() override;
};

}  // namespace game
