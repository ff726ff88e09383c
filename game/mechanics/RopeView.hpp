#pragma once
// Draws the joint on its object: a rope picture stretched from anchor to anchor (a hinge shows
// only its pin). When the joint is cut or gone, the rope and the pin disappear.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class RopeView final : public engine::Component {
  public:
    engine::Ref<engine::GameObject>
        line;  // the rope picture, 1 unit long upright; the first child when unset
    float pictureLength = 1;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
