#pragma once
// The cheap test before any cut: does a segment's box reach an outline's box?
#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

geometry::Bounds SegmentBounds(Vec2 a, Vec2 b);
bool SegmentOverlapsBounds(Vec2 a, Vec2 b, const geometry::Bounds& outlineBounds);
bool SegmentOverlapsBounds(Vec2 a, Vec2 b, const geometry::Polygon& outline);

}  // namespace engine::slicing
