#pragma once
// Fits the game camera again when the screen changes shape after the game screen started (a
// resized window, a turned tablet): the camera fit runs once on its own, and multiplies the size
// it finds, so it is given back the design size first.
#include "engine/core/Component.hpp"

namespace game {

class ScreenShapeWatch final : public engine::Component {
  public:
    void Start() override;
    void LateUpdate() override;

  private:
    int width_ = 0, height_ = 0;
    float designSize_ = 0;  // the camera's size before any fit
};

}  // namespace game
