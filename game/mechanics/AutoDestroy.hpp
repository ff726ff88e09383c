#pragma once
// Removes its object after destroyTime seconds: for pop-ups, waves and blasts no code removes.
#include "engine/core/Component.hpp"

namespace game {

class AutoDestroy final : public engine::Component {
  public:
    float destroyTime = 5;

    void Update() override;
};

}  // namespace game
