#pragma once
// Polygon primitives shared by physics (fixtures) and slicing (pieces, meshes).
// A polygon is a closed ring of points; counter-clockwise unless a function says otherwise.
#include <array>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::geometry {

using Polygon = std::vector<Vec2>;

// Box2D's linear slop (b2_linearSlop): b2PolygonShape::Set welds points closer than half of it.
constexpr float kLinearSlop = 0.005f;
// Smallest convex piece we hand to Box2D; far above the area it asserts on.
constexpr float kMinFixtureArea = kLinearSlop * kLinearSlop;
// Box2D's b2_maxPolygonVertices.
constexpr int kMaxPolygonVertices = 8;

struct Bounds {
    Vec2 min, max;
    bool Overlaps(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};
// Bounds of the points; empty input gives an inverted box that overlaps nothing.
Bounds BoundsOf(const Polygon& p);

float SignedArea(const Polygon& p);  // > 0 for counter-clockwise
float Area(const Polygon& p);
Vec2 Centroid(const Polygon& p);
void MakeCounterClockwise(Polygon& p);
// No self-intersection, no repeated points, at least 3 points and a non-zero area.
bool IsSimple(const Polygon& p);
bool IsConvex(const Polygon& p);
bool Contains(const Polygon& p, Vec2 point);
// Drops repeated (closer than `weld`) and collinear points. Empty when fewer than 3 points are left.
Polygon Clean(const Polygon& p, float weld = 1e-4f);
// The same into `out`, reusing its storage: the hot path of cutting allocates nothing here.
void Clean(const Polygon& p, float weld, Polygon& out);
// The same as the indices into `p` of the points that stay, in order.
void CleanIndices(const Polygon& p, float weld, std::vector<int>& kept);
// Thins the closed ring `ring` (indices into `p`) to the points Douglas-Peucker keeps at
// `tolerance`: every point dropped lies within `tolerance` of the thinned ring. A thinning that
// would leave the ring not simple leaves it as it was.
void ThinIndices(const Polygon& p, float tolerance, std::vector<int>& ring);

// Triangulation of a simple polygon: index triples into `p`, counter-clockwise, in O(n log n).
// Flat triangles (a point on the straight line between its neighbours) are left out.
std::vector<std::array<int, 3>> Triangulate(const Polygon& p);

// A convex part of an outline: `size` indices into it, counter-clockwise.
struct ConvexPart {
    int size = 0;
    std::array<int, kMaxPolygonVertices> points{};
    Polygon PointsOf(const Polygon& outline) const;
};
// Outlines with more points than this are thinned at Box2D's slop before they are triangulated.
constexpr int kThinAbove = 64;
// One triangulation of an outline shared by its mesh and its physics. The outline is welded at
// Box2D's slop, thinned at the same slop when it has more than kThinAbove points (a long outline's
// fixtures, hence Box2D's work on them, then follow its shape, not its point count; what is drawn
// and what collides stays within the slop of the outline), and triangulated; the triangles are merged across
// diagonals into convex parts of at most `maxVertices` points (a convex outline is cut into fans instead).
// Indices are into the outline given; points the weld or the thinning dropped are in no triangle. Parts are
// not checked for Box2D yet, since that depends on the size they are used at (see IsPhysicsSafe).
struct Decomposition {
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise
    std::vector<ConvexPart> parts;
};
Decomposition Decompose(const Polygon& outline, int maxVertices = kMaxPolygonVertices);
// Convex pieces of a simple polygon with at most `maxVertices` points each, every one safe for
// Box2D (welded points removed, area above its tolerance). Slivers are dropped.
std::vector<Polygon> DecomposeConvex(const Polygon& p, int maxVertices = 8);
// True when b2PolygonShape::Set takes `p` as it is: 3 to `maxVertices` points, strictly convex,
// no two points it would weld, and an area of at least kMinFixtureArea.
bool IsPhysicsSafe(const Polygon& p, int maxVertices = kMaxPolygonVertices);

}  // namespace engine::geometry
