#pragma once
// A bomb: shatters the targets around it at seven points, pushes every body in its radius away,
// and sets off other bombs in range within the same frame.
#include "engine/core/Ref.hpp"
#include "game/mechanics/GameTrigger.hpp"

namespace engine {
class CircleCollider2D;
}

namespace game {

class BigBang final : public GameTrigger {
  public:
    float force = 100;
    engine::Ref<engine::CircleCollider2D> round;
    bool isBoomed = false;

    void Awake() override;
    void Trigger() override;
};

}  // namespace game
