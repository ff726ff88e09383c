#pragma once
// Orientation and distance predicates of the polygon code, worked out in double: the crosses of
// float coordinates then come out nearly exact.
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::geometry::detail {

struct D2 {
    double x, y;
};
inline D2 Sub(Vec2 a, Vec2 b) {
    return {double(a.x) - b.x, double(a.y) - b.y};
}
inline double Cross(D2 a, D2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double Dot(D2 a, D2 b) {
    return a.x * b.x + a.y * b.y;
}
// > 0 when a, b, c turn left.
inline double Orient(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(Sub(b, a), Sub(c, a));
}
inline double Dist2(Vec2 a, Vec2 b) {
    return Dot(Sub(a, b), Sub(a, b));
}
inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline int Sign(double v) {
    return (v > 0) - (v < 0);
}
inline double SignedAreaD(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return 0;
    double twice = 0;
    for (size_t i = 1; i + 1 < n; ++i) twice += Cross(Sub(p[i], p[0]), Sub(p[i + 1], p[0]));
    return twice * 0.5;
}

// IsConvex with the ring's signed area (SignedAreaD) already worked out.
bool IsConvexWithArea(const std::vector<Vec2>& p, double area);
// Triangulate for a ring of finite points whose signed area (SignedAreaD) is worked out already.
std::vector<std::array<int, 3>> TriangulateWithArea(const std::vector<Vec2>& p, double area);

}  // namespace engine::geometry::detail
