#pragma once
// Glides a scroll view's horizontal position to a target over the physics steps (5 % of the
// way each step), then removes itself.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class ScrollRect;
}

namespace game {

class ScrollRectSlowChange final : public engine::Component {
  public:
    float targetToChange = 1;
    engine::Ref<engine::ScrollRect> rect;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
