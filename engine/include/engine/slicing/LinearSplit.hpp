#pragma once
// Cutting one outline along a straight segment.
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

// The faces the segment ab cuts `outline` into, counter-clockwise, before any clean-up: they
// never overlap and their areas sum to the outline's. Empty when the segment does not cut:
// it must enter and leave (a and b outside), and a touch along an edge or at a corner is no cut.
// The outline must be simple; one that is not gives either no cut or valid pieces.
std::vector<geometry::Polygon> SplitAlongSegment(const geometry::Polygon& outline, Vec2 a, Vec2 b);

// The pieces to make from cutting `outline` along ab: the faces above with welds, degenerate
// pieces and slivers removed (see CleanPieces). Empty when fewer than two pieces are left,
// so a graze that would only shave off a sliver leaves the object whole.
std::vector<geometry::Polygon> LinearSplit(const geometry::Polygon& outline, Vec2 a, Vec2 b);

}  // namespace engine::slicing
