/*
 * Evaluates a cubic as a polynomial in t, with one set of coefficients per axis, kept until a
 * point differs from the copy they were worked out from.
 */
#include "game/util/BezierLine.hpp"

namespace game {

engine::Vec3 BezierLine::GetPointAtTime(float t) {
    if (p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) SetConstant();
    const float t2 = t * t, t3 = t2 * t;
    return {p0.x + Ax * t3 + Bx * t2 + Cx * t, p0.y + Ay * t3 + By * t2 + Cy * t,
            p0.z + Az * t3 + Bz * t2 + Cz * t};
}

void BezierLine::SetConstant() {
    // The handles are offsets, so they become absolute control points first: on one axis, p0 = 1
    // and p1 = 2 give h0 = 3 and C = 3 * (3 - 1) = 6.
    const engine::Vec3 h0 = p0 + p1, h1 = p3 + p2;
    Cx = 3 * (h0.x - p0.x);
    Bx = 3 * (h1.x - h0.x) - Cx;
    Ax = p3.x - p0.x - Cx - Bx;
    Cy = 3 * (h0.y - p0.y);
    By = 3 * (h1.y - h0.y) - Cy;
    Ay = p3.y - p0.y - Cy - By;
    Cz = 3 * (h0.z - p0.z);
    Bz = 3 * (h1.z - h0.z) - Cz;
    Az = p3.z - p0.z - Cz - Bz;
    b0 = p0;
    b1 = p1;
    b2 = p2;
    b3 = p3;
}

}  // namespace game
