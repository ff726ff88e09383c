#pragma once
// Shapes, seeded lines and the split peers the slicing benchmarks share.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace slicebench {

using engine::Vec2;
using engine::geometry::Polygon;

struct Line {
    Vec2 a, b;
};

struct Shape {
    std::string name;
    Polygon outline;
};

// convex-8, star-64, comb-64 and spiral-256, each about six units across.
std::vector<Shape> Shapes();
// `count` seeded lines through random points of the outline's box at random angles, each
// long enough to span it.
std::vector<Line> Lines(const Polygon& outline, int count, std::uint32_t seed);

using PiecesPerLine = std::vector<std::vector<Polygon>>;
// Each peer splits `outline` by every line (intersection with the two half-planes of the
// line) and returns how many points the pieces have, which keeps the work from being
// optimised away without adding any of its own; with `out`, the pieces too.
double ClipperSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out);
double BoostSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out);

// The half-planes left and right of a line, as big counter-clockwise quads.
void HalfPlanes(const Line& line, Polygon& left, Polygon& right);

}  // namespace slicebench
