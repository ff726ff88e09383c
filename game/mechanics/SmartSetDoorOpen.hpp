#pragma once
// Sets up sliding doors: children come in pairs that open away from each other; the pairs start
// one after another and every round of opening and closing ends together.
#include "game/mechanics/SmartSetter.hpp"

namespace game {

class SmartSetDoorOpen final : public SmartSetter {
  public:
    float Offset = 0;
    float OffsetDoors = 0.1f;
    bool changeX = true;
    bool isStartOpen = false;

    void SetPos();
    void Layout() override { SetPos(); }
};

}  // namespace game
