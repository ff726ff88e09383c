#pragma once
// Holding anchored objects in place while they overlap one of their anchor shapes.
#include <cstdint>
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace engine {
class Collider2D;
}

namespace engine::slicing {

class Slicer2D;

class Anchoring {
  public:
    // Holds `s` (its body turns static) when it is anchored and overlaps an anchor shape; otherwise
    // frees it once: `anchors` goes off, its body turns dynamic and the onFreed hook runs.
    static void Update(Slicer2D& s);
    static bool OverlapsAnchor(const Slicer2D& s);
    // The same for a new piece, remembering what the check read when it holds the piece, so that
    // the piece's Start (StartUpdate) need not judge the same poses and shapes again.
    static void UpdateNewPiece(Slicer2D& s);
    static void StartUpdate(Slicer2D& s);

  private:
    // Everything an anchor check reads, bit for bit, into `out`: equal keys give equal answers.
    static void KeyOfCheck(const Slicer2D& s, std::vector<std::uint32_t>& out);
};

// The world outlines of a polygon, box or circle collider (a circle as a 24-sided polygon), into
// `out`, whose storage is reused.
void WorldOutlines(const Collider2D& collider, std::vector<geometry::Polygon>& out);
// Whether two simple polygons share some area (a crossing of edges or a point inside the other).
bool PolygonsOverlap(const geometry::Polygon& a, const geometry::Polygon& b);

}  // namespace engine::slicing
