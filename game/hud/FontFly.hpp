#pragma once
// Floating text: drifts up by `speed` a frame until it has covered `flyLength`, then stays.
#include "engine/core/Component.hpp"

namespace game {

class FontFly final : public engine::Component {
  public:
    float flyLength = 120;
    float speed = 5;

    void Update() override;
};

}  // namespace game
