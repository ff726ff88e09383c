#pragma once
// Polygon primitives shared by physics (fixtures) and slicing (pieces, meshes).
// A polygon is a closed ring of points; counter-clockwise unless a function says otherwise.
#include <array>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::geometry {

using Polygon = std::vector<Vec2>;

float SignedArea(const Polygon& p);  // > 0 for counter-clockwise
float Area(const Polygon& p);
Vec2 Centroid(const Polygon& p);
void MakeCounterClockwise(Polygon& p);
// No self-intersection, no repeated points, at least 3 points and a non-zero area.
bool IsSimple(const Polygon& p);
bool IsConvex(const Polygon& p);
bool Contains(const Polygon& p, Vec2 point);
// Drops repeated (closer than `weld`) and collinear points.
Polygon Clean(const Polygon& p, float weld = 1e-4f);

// Ear-clipping triangulation of a simple polygon: index triples into `p`, counter-clockwise.
std::vector<std::array<int, 3>> Triangulate(const Polygon& p);
// Convex pieces of a simple polygon with at most `maxVertices` points each, every one safe for
// Box2D (welded points removed, area above its tolerance). Slivers are dropped.
std::vector<Polygon> DecomposeConvex(const Polygon& p, int maxVertices = 8);

}  // namespace engine::geometry
