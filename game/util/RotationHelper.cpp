/*
 * Turns directions into angles and rotates vectors by angles. getFaceToRotation subtracts two
 * angles from getDegreeFromZero, so its result can exceed half a turn either way; getNearRotation
 * folds such a difference back, for example 270 to -90.
 */
#include "game/util/RotationHelper.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "game/util/MathHelper.hpp"

namespace game {

using engine::Vec2;

float RotationHelper::getDegreeFromZero(Vec2 Dir, bool IsClockRound) {
    if (MathHelper::IsZeroVec2(Dir)) return 0;
    // Rounding can push the ratio slightly past 1, where acos gives NaN.
    const float cosA = std::clamp(Dir.y / Dir.Length(), -1.0f, 1.0f);
    const float a = std::acos(cosA) * engine::kRad2Deg;
    // acos only covers 0 to 180, so the sign of x picks the half: (1, 0) is 270 counter-clockwise
    // and 90 clockwise.
    if (!IsClockRound) return Dir.x > 0 ? 360 - a : a;
    return Dir.x < 0 ? 360 - a : a;
}

float RotationHelper::getFaceToRotation(Vec2 StartDir, Vec2 EndDir) {
    return getDegreeFromZero(EndDir, false) - getDegreeFromZero(StartDir, false);
}

Vec2 RotationHelper::RotateVec2(Vec2 StartDir, float tAngel) {
    const float a = Deg2Rad(tAngel), c = std::cos(a), s = std::sin(a);
    return {StartDir.x * c - StartDir.y * s, StartDir.x * s + StartDir.y * c};
}

void RotationHelper::SetRotation(engine::Transform& transform, float tAngel) {
    transform.SetLocalRotation(tAngel);
}

float RotationHelper::getNearRotation(float d) {
    if (std::fabs(d) > 180) return d > 0 ? d - 360 : d + 360;
    return d;
}

}  // namespace game
