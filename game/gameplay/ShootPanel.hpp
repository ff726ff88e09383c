#pragma once
// The full-screen input surface of the game screen: a tap on it fires one volley.
#include "engine/core/Component.hpp"

namespace game {

class ShootPanel final : public engine::Component {
  public:
    // Wires the panel's button (when it has one) to shoot().
    void Awake() override;
    void shoot();
};

}  // namespace game
