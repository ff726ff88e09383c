#pragma once
// Lays the children out on a line: child i at startPos + i × (XposOffset, YposOffset).
#include "engine/core/Math.hpp"
#include "game/mechanics/SmartSetter.hpp"

namespace game {

class SmartSetPos final : public SmartSetter {
  public:
    engine::Vec2 startPos{0, 0};
    float XposOffset = 0;
    float YposOffset = 0;

    void SetPos();
    void Layout() override { SetPos(); }
};

}  // namespace game
