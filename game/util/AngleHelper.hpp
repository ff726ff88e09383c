#pragma once
// Angles in degrees folded into the usual ranges.
namespace game {

class AngleHelper {
  public:
    static float LimitAngleIn0_360(float angle);   // [0, 360)
    static float LimitAngleInNPI_PI(float angle);  // (-180, 180]
    static float AngleToRadius(float angle) { return angle / 180.0f * 3.1415927f; }
};

}  // namespace game
