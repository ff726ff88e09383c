#pragma once
// Lays the children out on an arc around the setter, clockwise from up; 0 to 0 is the full circle.
#include "game/mechanics/SmartSetter.hpp"

namespace game {

class SmartSetRoundPos final : public SmartSetter {
  public:
    float startRotation = 0;
    float endRotation = 0;
    float radios = 2;
    bool IsRotateToR = true;
    float rotateOffset = 0;

    void SetRotatePos();
    void Layout() override { SetRotatePos(); }
};

}  // namespace game
