#pragma once
// Widens a perspective camera's view for landscape screens narrower than 16:9, so the sides
// authored for 16:9 stay in view. Acts once, on its first frame.
#include "engine/core/Component.hpp"

namespace game {

class CameraAdjust final : public engine::Component {
  public:
    void Start() override;
};

}  // namespace game
