#pragma once
// A cubic curve from p0 to p3; p1 is the start handle relative to p0, p2 the end handle relative
// to p3. The coefficients are worked out again only after a point has changed.
#include "engine/core/Math.hpp"

namespace game {

class BezierLine {
  public:
    BezierLine() = default;
    BezierLine(engine::Vec3 v0, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3)
        : p0(v0), p1(v1), p2(v2), p3(v3) {}

    engine::Vec3 GetPointAtTime(float t);

    engine::Vec3 p0, p1, p2, p3;
    float ti = 0;

  private:
    void SetConstant();

    engine::Vec3 b0, b1, b2, b3;
    float Ax = 0, Ay = 0, Az = 0, Bx = 0, By = 0, Bz = 0, Cx = 0, Cy = 0, Cz = 0;
};

}  // namespace game
