#pragma once
// Stepping a position towards a target.
#include "engine/core/Math.hpp"

namespace game {

class MoveHelper {
  public:
    // TargetPos when one step of Speed reaches it, else one step of Speed towards it.
    static engine::Vec3 GetNextPos(engine::Vec3 PosNow, engine::Vec3 TargetPos, float Speed);
    static engine::Vec2 GetNextPos(engine::Vec2 PosNow, engine::Vec2 TargetPos, float Speed);
};

}  // namespace game
