#pragma once
// Lays the children out on a grid of GridX columns; rows go downward. GridX 0 is one row.
#include "engine/core/Math.hpp"
#include "game/mechanics/SmartSetter.hpp"

namespace game {

class SmartSetGridPos final : public SmartSetter {
  public:
    engine::Vec2 startPos{0, 0};
    float XposOffset = 0;
    float YposOffset = 0;
    int GridX = 10;

    void SetPos();
    void Layout() override { SetPos(); }
};

}  // namespace game
