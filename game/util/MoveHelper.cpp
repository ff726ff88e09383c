/*
 * Steps a position towards a target without overshooting it; the 2D form borrows the 3D one.
 */
#include "game/util/MoveHelper.hpp"

namespace game {

engine::Vec3 MoveHelper::GetNextPos(engine::Vec3 PosNow, engine::Vec3 TargetPos, float Speed) {
    const engine::Vec3 d = TargetPos - PosNow;
    const float len = d.Length();
    // With a Speed of 0 or more this also catches a zero distance, which the division below could
    // not take.
    if (Speed >= len) return TargetPos;
    return PosNow + d * (Speed / len);
}

engine::Vec2 MoveHelper::GetNextPos(engine::Vec2 PosNow, engine::Vec2 TargetPos, float Speed) {
    return GetNextPos(engine::Vec3(PosNow), engine::Vec3(TargetPos), Speed).xy();
}

}  // namespace game
