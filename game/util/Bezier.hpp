#pragma once
// A Bezier curve of any degree through its control points.
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

class Bezier {
  public:
    Bezier() = default;
    explicit Bezier(std::vector<engine::Vec3> pts) : points(std::move(pts)) {}

    // t from 0 (first point) to 1 (last point); the origin for a curve without points.
    engine::Vec3 GetPoint(float t) const;

    std::vector<engine::Vec3> points;
};

}  // namespace game
