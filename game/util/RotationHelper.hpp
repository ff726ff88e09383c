#pragma once
// Angles of directions measured from up (0, 1), in degrees, and rotation of vectors.
#include "engine/core/Math.hpp"

namespace engine {
class Transform;
}

namespace game {

class RotationHelper {
  public:
    // 0 ... 360 from up; counter-clockwise unless IsClockRound. The zero vector gives 0.
    static float getDegreeFromZero(engine::Vec2 Dir, bool IsClockRound);
    static float getFaceToRotation(engine::Vec2 StartDir, engine::Vec2 EndDir);
    // Counter-clockwise by tAngel degrees.
    static engine::Vec2 RotateVec2(engine::Vec2 StartDir, float tAngel);
    static void SetRotation(engine::Transform& transform, float tAngel);
    static float Deg2Rad(float degree) { return degree * 0.017453292f; }
    static float Rad2Deg(float angel) { return angel * 57.29578f; }
    // The same turn taken the short way when it is over half a circle.
    static float getNearRotation(float RotationDegree);
};

}  // namespace game
