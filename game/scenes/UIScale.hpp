#pragma once
// Tells the canvas scaler on its object to follow the screen's height on wide screens and its
// width otherwise (always the width in portrait). Acts once, on its first frame.
#include "engine/core/Component.hpp"

namespace game {

class UIScale final : public engine::Component {
  public:
    void Start() override;
};

}  // namespace game
