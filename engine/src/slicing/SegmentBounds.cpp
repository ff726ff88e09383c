/*
 * Boxes a segment and compares that box with an outline's as a cheap first test: a diagonal
 * segment's box may overlap an outline the segment itself misses.
 */
#include "engine/slicing/SegmentBounds.hpp"

#include <algorithm>

namespace engine::slicing {

geometry::Bounds SegmentBounds(Vec2 a, Vec2 b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool SegmentOverlapsBounds(Vec2 a, Vec2 b, const geometry::Bounds& outlineBounds) {
    return SegmentBounds(a, b).Overlaps(outlineBounds);
}

bool SegmentOverlapsBounds(Vec2 a, Vec2 b, const geometry::Polygon& outline) {
    return SegmentOverlapsBounds(a, b, geometry::BoundsOf(outline));
}

}  // namespace engine::slicing
