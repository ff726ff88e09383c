/*
 * Builds the slicing benchmarks' inputs: fixed outlines from convex to deeply concave, and seeded
 * lines that cross each outline's box. The peer splitters pass each line through HalfPlanes and
 * intersect the outline with the two quads it returns. Nothing is kept between calls, so the same
 * outline, count and seed give the same lines.
 */
#include "SliceShapes.hpp"

#include <cmath>

namespace slicebench {

namespace {

float Unit(std::mt19937& rng) {
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return float(rng() >> 8) * (1.0f / 16777216.0f);
}

Polygon Regular(int n, float r) {
    Polygon p;
    for (int i = 0; i < n; ++i) p.push_back(Vec2{r, 0}.Rotated(360.0f * float(i) / float(n)));
    return p;
}

Polygon Star(int n, float outer, float inner) {
    Polygon p;
    for (int i = 0; i < n; ++i)
        p.push_back(Vec2{i % 2 ? inner : outer, 0}.Rotated(360.0f * float(i) / float(n)));
    return p;
}

// 15 teeth give 62 points; two more on the spine make 64.
Polygon Comb64() {
    const int teeth = 15;
    const float width = 0.25f, gap = 0.15f, height = 3.0f, pitch = width + gap;
    const float total = pitch * float(teeth) - gap;
    Polygon p = {{0, 0}, {total / 3, 0}, {2 * total / 3, 0}, {total, 0}};
    // Teeth run right to left, so the outline returns above the spine and closes without crossing
    // itself.
    for (int t = teeth - 1; t >= 0; --t) {
        const float x0 = pitch * float(t), x1 = x0 + width;
        p.push_back({x1, 0.5f});
        p.push_back({x1, 0.5f + height});
        p.push_back({x0, 0.5f + height});
        p.push_back({x0, 0.5f});
    }
    for (Vec2& v : p) v -= Vec2{total / 2, 2};
    return p;
}

// An arm winding three times round the centre: 128 points out along its outer edge, 128 back.
Polygon Spiral256() {
    Polygon p;
    const int half = 128;
    const float turns = 3, width = 0.35f, spacing = 0.9f;
    auto at = [&](float s, float offset) {
        const float angle = s * turns * 2 * engine::kPi;
        // The radius grows 0.9 a turn and the arm is 0.35 wide, which leaves 0.55 clear between
        // windings.
        const float r = 0.4f + spacing * angle / (2 * engine::kPi) + offset;
        return Vec2{r * std::cos(angle), r * std::sin(angle)};
    };
    for (int i = 0; i < half; ++i) p.push_back(at(float(i) / float(half - 1), width / 2));
    for (int i = half - 1; i >= 0; --i) p.push_back(at(float(i) / float(half - 1), -width / 2));
    engine::geometry::MakeCounterClockwise(p);
    return p;
}

}  // namespace

std::vector<Shape> Shapes() {
    return {{"convex-8", Regular(8, 3)},
            {"star-64", Star(64, 3, 1.5f)},
            {"comb-64", Comb64()},
            {"spiral-256", Spiral256()}};
}

std::vector<Line> Lines(const Polygon& outline, int count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const engine::geometry::Bounds box = engine::geometry::BoundsOf(outline);
    // Width plus height is at least the diagonal, so p - d and p + d both reach the box's edge or
    // beyond from any p inside.
    const float span = (box.max.x - box.min.x) + (box.max.y - box.min.y);
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
        const Vec2 p{box.min.x + Unit(rng) * (box.max.x - box.min.x),
                     box.min.y + Unit(rng) * (box.max.y - box.min.y)};
        const Vec2 d = Vec2{span, 0}.Rotated(Unit(rng) * 360.0f);
        lines.push_back({p - d, p + d});
    }
    return lines;
}

void HalfPlanes(const Line& line, Polygon& left, Polygon& right) {
    const Vec2 d = line.b - line.a;
    const Vec2 n = Vec2{-d.y, d.x}.Normalized() * 100.0f;
    left = {line.a, line.b, line.b + n, line.a + n};
    // Starts down the a side to stay counter-clockwise; both quads end at a and b, so the segment
    // must span the outline.
    right = {line.a, line.a - n, line.b - n, line.b};
}

}  // namespace slicebench
