#pragma once
// Filling a Box2D polygon from a hull we have already checked, without b2PolygonShape::Set
// welding and wrapping the same points again.
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// `hull` is a polygon SafeConvexPolygon returned: Set's own hull of the points, counter-clockwise,
// no two points it would weld. The shape ends as b2PolygonShape::Set would leave it, bit for bit:
// the same points from the same first one, the same normals and centroid.
void SetCheckedHull(b2PolygonShape& shape, const Vec2* hull, int count);

}  // namespace engine
