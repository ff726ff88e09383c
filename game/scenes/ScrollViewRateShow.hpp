#pragma once
// Mirrors a scroll view's horizontal position into MoveRate every frame.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class ScrollRect;
}

namespace game {

class ScrollViewRateShow final : public engine::Component {
  public:
    float MoveRate = 0;
    engine::Ref<engine::ScrollRect> scrollView;

    void Start() override;
    void Update() override;
};

}  // namespace game
