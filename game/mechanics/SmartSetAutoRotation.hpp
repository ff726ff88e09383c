#pragma once
// Sets up a fan of swinging children: all start at startRotation, child i swings i × Offset
// degrees in steps and back, and outer children pause for shorter times.
#include "game/mechanics/SmartSetter.hpp"

namespace game {

class SmartSetAutoRotation final : public SmartSetter {
  public:
    float startRotation = 0;
    float Offset = 0;
    float rotateSpeed = 0;

    void SetPos();
    void Layout() override { SetPos(); }
};

}  // namespace game
