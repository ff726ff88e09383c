#pragma once
// Box2D ends the process on a degenerate polygon, so every convex outline is checked here first.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// The counter-clockwise convex outline Box2D accepts unchanged: 3 to 8 finite vertices, none within
// the weld distance of another, no collinear ones, and thicker than the solver's slop across every
// edge. nullopt, and the reason, when the points are not such an outline (or not convex). The points
// are the hull b2PolygonShape::Set makes of them, in its order from its first point.
std::optional<std::vector<Vec2>> SafeConvexPolygon(const std::vector<Vec2>& points,
                                                   std::string* reason = nullptr);
// The same into `hull` (its storage kept); false, `hull` left unspecified, when there is none.
bool SafeConvexPolygon(const std::vector<Vec2>& points, std::vector<Vec2>& hull,
                       std::string* reason = nullptr);

// A circle radius Box2D can use: finite and above the slop.
bool SafeCircleRadius(float radius);

}  // namespace engine
