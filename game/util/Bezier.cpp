/*
 * Evaluates the curve as a sum of its control points, each weighted by a Bernstein polynomial.
 */
#include "game/util/Bezier.hpp"

#include <cmath>

namespace game {

engine::Vec3 Bezier::GetPoint(float t) const {
    const int n = static_cast<int>(points.size());
    engine::Vec3 p{};
    double binom = 1;  // C(n - 1, i), built up term by term
    for (int i = 0; i < n; ++i) {
        // At t = 0 and t = 1 the end point's weight includes pow(0, 0), which is 1, so that point
        // comes out whole. Three points at t = 0.5 weigh 0.25, 0.5 and 0.25.
        const double w = binom * std::pow(1.0 - t, n - 1 - i) * std::pow(static_cast<double>(t), i);
        p += points[static_cast<std::size_t>(i)] * static_cast<float>(w);
        binom = binom * (n - 1 - i) / (i + 1);
    }
    return p;
}

}  // namespace game
