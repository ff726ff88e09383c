#pragma once
// Seeded random simple polygons for the geometry and slicing property tests.
#include <cstdint>
#include <cstdlib>
#include <random>

#include "engine/geometry/Polygon.hpp"

namespace testpoly {

// Property runs are short by default; SHARDFALL_SOAK=<factor> multiplies them for long soaks.
inline int Soak(int iterations) {
    const char* factor = std::getenv("SHARDFALL_SOAK");
    const int f = factor ? std::atoi(factor) : 1;
    return iterations * (f > 0 ? f : 1);
}

inline float Uniform(std::mt19937& rng, float lo, float hi) {
    return lo + (hi - lo) * float(rng() >> 8) * (1.0f / 16777216.0f);
}

// Star-shaped about the origin, so always simple: convex when `concave` is false.
inline engine::geometry::Polygon RandomPolygon(std::mt19937& rng, int n, bool concave, float radius = 3.0f) {
    engine::geometry::Polygon p;
    const float step = 2 * engine::kPi / float(n);
    for (int i = 0; i < n; ++i) {
        const float angle = step * (float(i) + Uniform(rng, 0.05f, 0.95f));
        const float r = concave ? radius * Uniform(rng, 0.2f, 1.0f) : radius;
        p.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return p;
}

// Axis-aligned comb: a spine along the bottom and `teeth` rectangular teeth, with many
// collinear points and edges for lines to run along. Sizes are exact in binary so the
// straight edges really are straight.
inline engine::geometry::Polygon Comb(int teeth, float width = 0.5f, float gap = 0.25f, float height = 2.0f) {
    engine::geometry::Polygon p;
    const float pitch = width + gap;
    const float total = pitch * float(teeth) - gap;
    p.push_back({0, 0});
    p.push_back({total, 0});
    for (int t = teeth - 1; t >= 0; --t) {
        const float x0 = pitch * float(t), x1 = x0 + width;
        p.push_back({x1, 0.5f});
        p.push_back({x1, 0.5f + height});
        p.push_back({x0, 0.5f + height});
        p.push_back({x0, 0.5f});
    }
    return p;
}

}  // namespace testpoly
