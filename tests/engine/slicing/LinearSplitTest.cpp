#include "engine/slicing/LinearSplit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/geometry/RandomPolygons.hpp"
#include "engine/slicing/PieceCleanup.hpp"

namespace {

using engine::Vec2;
using engine::geometry::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

const Polygon kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
const Polygon kEll = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon kNotch = {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}};  // reflex point at (2, 1)
const Polygon kDiamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

double AreaSum(const std::vector<Polygon>& pieces) {
    double sum = 0;
    for (const Polygon& p : pieces) sum += geo::Area(p);
    return sum;
}

struct Case {
    std::string name;
    Polygon outline;
    Vec2 a, b;
    size_t pieces;
};

TEST(LinearSplit, CutsTouchesAndMisses) {
    const Case cases[] = {
        {"square through the middle", kSquare, {1, -1}, {1, 3}, 2},
        {"square corner to corner", kSquare, {-1, -1}, {3, 3}, 2},
        {"square ends inside", kSquare, {1, -1}, {1, 1}, 0},
        {"square starts inside", kSquare, {1, 1}, {1, 3}, 0},
        {"square missed", kSquare, {3, -1}, {3, 3}, 0},
        {"square too short to reach", kSquare, {1, -3}, {1, -1}, 0},
        {"along an edge", kSquare, {-1, 0}, {3, 0}, 0},
        {"grazing a corner", kSquare, {-1, 1}, {1, 3}, 0},
        {"diamond through two corners", kDiamond, {-2, 0}, {2, 0}, 2},
        {"U through both arms", kU, {-1, 2}, {4, 2}, 3},
        {"U through one arm only", kU, {1.5f, 2}, {4, 2}, 2},
        {"U along its inner floor", kU, {-1, 1}, {4, 1}, 3},
        {"notch through its reflex point", kNotch, {-1, 1}, {5, 1}, 3},
        {"ell along its inner edge", kEll, {-1, 1}, {4, 1}, 2},
        {"comb across every tooth", testpoly::Comb(6), {-1, 1.5f}, {6, 1.5f}, 7},
    };
    for (const Case& c : cases) {
        const auto pieces = slicing::SplitAlongSegment(c.outline, c.a, c.b);
        ASSERT_EQ(pieces.size(), c.pieces) << c.name;
        if (pieces.empty()) continue;
        EXPECT_NEAR(AreaSum(pieces), geo::Area(c.outline), 1e-5) << c.name;
        const auto clean = slicing::LinearSplit(c.outline, c.a, c.b);
        EXPECT_EQ(clean.size(), c.pieces) << c.name;
        for (const Polygon& p : clean) {
            EXPECT_TRUE(geo::IsSimple(p)) << c.name;
            EXPECT_GT(geo::SignedArea(p), 0) << c.name;
        }
        // Either direction and either winding of the outline give the same cut.
        EXPECT_EQ(slicing::SplitAlongSegment(c.outline, c.b, c.a).size(), c.pieces) << c.name;
        EXPECT_EQ(slicing::SplitAlongSegment(Polygon(c.outline.rbegin(), c.outline.rend()), c.a, c.b).size(),
                  c.pieces)
            << c.name;
    }
}

TEST(LinearSplit, ReflexTouchGivesTheRightPieces) {
    auto pieces = slicing::LinearSplit(kNotch, {-1, 1}, {5, 1});
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<float> areas;
    for (const Polygon& p : pieces) areas.push_back(geo::Area(p));
    std::sort(areas.begin(), areas.end());
    // Two triangles above the line and the 4 x 1 bar below it.
    EXPECT_NEAR(areas[0], 2, 1e-5);
    EXPECT_NEAR(areas[1], 2, 1e-5);
    EXPECT_NEAR(areas[2], 4, 1e-5);
}

// Stored level solutions replay cuts, so each piece's points, their order and the point it
// starts at must stay as they are: the pieces follow the outline counter-clockwise from
// its first point, whatever the outline's winding and wherever that point lies.
TEST(LinearSplit, PiecesKeepTheirPointsOrderAndStart) {
    const Polygon uFromArm = {{2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}, {3, 0}, {3, 3}};
    const struct {
        std::string name;
        Polygon outline;
        Vec2 a, b;
        std::vector<Polygon> pieces;
    } cases[] = {
        {"first point off the line",
         kSquare,
         {1, -1},
         {1, 3},
         {{{1, 0}, {1, 2}, {0, 2}, {0, 0}}, {{2, 0}, {2, 2}, {1, 2}, {1, 0}}}},
        {"first point on the line",
         kSquare,
         {-1, -1},
         {3, 3},
         {{{2, 0}, {2, 2}, {0, 0}}, {{0, 2}, {0, 0}, {2, 2}}}},
        {"U through both arms",
         kU,
         {4, 2},
         {-1, 2},
         {{{3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}},
          {{3, 3}, {2, 3}, {2, 2}, {3, 2}},
          {{1, 3}, {0, 3}, {0, 2}, {1, 2}}}},
        {"first point inside a piece that is not the first",
         uFromArm,
         {-1, 2},
         {4, 2},
         {{{2, 2}, {3, 2}, {3, 3}, {2, 3}},
          {{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {3, 0}, {3, 2}, {2, 2}},
          {{1, 3}, {0, 3}, {0, 2}, {1, 2}}}},
        {"clockwise, along the inner floor",
         Polygon(uFromArm.rbegin(), uFromArm.rend()),
         {-1, 1},
         {4, 1},
         {{{2, 1}, {3, 1}, {3, 3}, {2, 3}},
          {{0, 1}, {0, 0}, {3, 0}, {3, 1}},
          {{1, 3}, {0, 3}, {0, 1}, {1, 1}}}},
        {"through a reflex point",
         kNotch,
         {-1, 1},
         {5, 1},
         {{{4, 0}, {4, 1}, {0, 1}, {0, 0}}, {{4, 3}, {2, 1}, {4, 1}}, {{0, 3}, {0, 1}, {2, 1}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(slicing::LinearSplit(c.outline, c.a, c.b), c.pieces) << c.name;
}

TEST(LinearSplit, SliversAreDroppedAndAGrazeIsNoCut) {
    // A hair below the top: the faces are a square and a sliver, so nothing is cut.
    EXPECT_EQ(slicing::SplitAlongSegment(kSquare, {-1, 1.999f}, {3, 1.999f}).size(), 2u);
    EXPECT_TRUE(slicing::LinearSplit(kSquare, {-1, 1.999f}, {3, 1.999f}).empty());
    // Through a point a hair off the line: two clean pieces, no stray point beside the vertex.
    const auto pieces = slicing::LinearSplit(kDiamond, {-2, 1e-6f}, {2, 1e-6f});
    ASSERT_EQ(pieces.size(), 2u);
    for (const Polygon& p : pieces) EXPECT_EQ(p.size(), 3u);
    // Bad input cuts nothing and does not crash.
    EXPECT_TRUE(slicing::LinearSplit(kSquare, {NAN, 0}, {3, 3}).empty());
    EXPECT_TRUE(slicing::LinearSplit(kSquare, {1, -1}, {1, -1}).empty());
    EXPECT_TRUE(slicing::LinearSplit({{0, 0}, {1, 1}}, {-1, 0}, {3, 0}).empty());
    EXPECT_TRUE(slicing::LinearSplit({{0, 0}, {INFINITY, 0}, {1, 1}}, {-1, 0.5f}, {3, 0.5f}).empty());
    EXPECT_TRUE(slicing::LinearSplit({{0, 0}, {2, 0}, {NAN, 1}, {2, 2}, {0, 2}}, {1, -1}, {1, 3}).empty());
}

// A random line through a random point of the outline's box, long enough to leave it.
void RandomSegment(std::mt19937& rng, const Polygon& outline, Vec2& a, Vec2& b) {
    const geo::Bounds box = geo::BoundsOf(outline);
    const Vec2 p{testpoly::Uniform(rng, box.min.x, box.max.x), testpoly::Uniform(rng, box.min.y, box.max.y)};
    const Vec2 d = Vec2{1, 0}.Rotated(testpoly::Uniform(rng, 0, 360)) * 20.0f;
    a = p - d;
    b = p + d;
}

float Side(Vec2 a, Vec2 b, Vec2 p) {
    return Vec2::Cross((b - a).Normalized(), p - a);
}

TEST(LinearSplit, PropertiesOnRandomPolygons) {
    std::mt19937 rng(2024);
    int cutCount = 0;
    for (int iter = 0; iter < testpoly::Soak(600); ++iter) {
        const bool concave = iter % 3 != 0;
        Polygon outline = testpoly::RandomPolygon(rng, 3 + iter % 62, concave);
        if (iter % 7 == 0) outline = testpoly::Comb(2 + iter % 9);
        const double area = geo::Area(outline);
        Vec2 a, b;
        RandomSegment(rng, outline, a, b);
        if (iter % 4 == 0) {
            // Through two corners: points on the line, and edges along it on the comb.
            const Vec2 p = outline[rng() % outline.size()], q = outline[rng() % outline.size()];
            if (p != q) a = p + (p - q).Normalized() * 20.0f, b = q + (q - p).Normalized() * 20.0f;
        }
        const std::string name = "iteration " + std::to_string(iter);

        const auto raw = slicing::SplitAlongSegment(outline, a, b);
        if (raw.empty()) continue;
        ++cutCount;
        EXPECT_NEAR(AreaSum(raw), area, 1e-4 * area) << name;
        // The segment spans the outline, so every face lies on one side of its line.
        for (const Polygon& p : raw) {
            float lo = 0, hi = 0;
            for (Vec2 v : p) lo = std::min(lo, Side(a, b, v)), hi = std::max(hi, Side(a, b, v));
            EXPECT_TRUE(lo > -1e-4f || hi < 1e-4f) << name;
        }
        // Kept pieces are simple and big enough; with the dropped ones they hold all the area.
        double kept = 0, dropped = 0;
        std::vector<Polygon> pieces;
        for (const Polygon& p : raw) {
            Polygon c = slicing::CleanPiece(p);
            if (c.empty()) {
                dropped += geo::Area(p);
                continue;
            }
            EXPECT_TRUE(geo::IsSimple(c)) << name;
            EXPECT_GE(geo::Area(c), slicing::kMinPieceArea) << name;
            kept += geo::Area(c);
            pieces.push_back(std::move(c));
        }
        EXPECT_NEAR(kept + dropped, area, 1e-4 * area) << name;
        // Points of the outline lie in exactly one face, and in at most one kept piece.
        const geo::Bounds box = geo::BoundsOf(outline);
        for (int s = 0; s < 40; ++s) {
            const Vec2 q{testpoly::Uniform(rng, box.min.x, box.max.x),
                         testpoly::Uniform(rng, box.min.y, box.max.y)};
            if (std::fabs(Side(a, b, q)) < 1e-3f) continue;
            int inRaw = 0, inKept = 0;
            for (const Polygon& p : raw) inRaw += geo::Contains(p, q);
            for (const Polygon& p : pieces) inKept += geo::Contains(p, q);
            EXPECT_EQ(inRaw, geo::Contains(outline, q) ? 1 : 0) << name;
            EXPECT_LE(inKept, 1) << name;
        }
        // The same input gives the same pieces.
        EXPECT_EQ(slicing::LinearSplit(outline, a, b), slicing::LinearSplit(outline, a, b)) << name;
    }
    EXPECT_GT(cutCount, testpoly::Soak(600) / 2);
}

TEST(LinearSplit, FuzzBrokenOutlinesStaySane) {
    std::mt19937 rng(99);
    for (int iter = 0; iter < testpoly::Soak(3000); ++iter) {
        Polygon p;
        const int n = 3 + iter % 25;
        for (int k = 0; k < n; ++k) {
            // Rings that cross themselves, repeat points and sit on shared lines.
            const float x = std::round(testpoly::Uniform(rng, -4, 4) * (iter % 2 ? 1 : 4)) / 4;
            p.push_back({x, std::round(testpoly::Uniform(rng, -4, 4) * 4) / 4});
        }
        Vec2 a, b;
        RandomSegment(rng, p, a, b);
        if (iter % 5 == 0) a = {-5, p[0].y}, b = {5, p[0].y};  // through a point, maybe along edges
        for (const Polygon& piece : slicing::LinearSplit(p, a, b)) {
            ASSERT_GE(piece.size(), 3u);
            for (Vec2 v : piece) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            ASSERT_GE(geo::Area(piece), slicing::kMinPieceArea);
        }
    }
}

}  // namespace
