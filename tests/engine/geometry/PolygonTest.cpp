/*
 * Checks the polygon measures, the simplicity and convexity tests, cleaning, triangulation and the
 * cutting into convex pieces that Box2D accepts. Small hand-made rings pin exact answers; rings
 * from fixed random seeds then check general properties, such as triangle areas adding up to the
 * polygon's area. Two independent references back the results: a slow comparison of edge pairs for
 * IsSimple, and b2PolygonShape itself for the pieces. Shared helpers take a polygon and its result
 * and report failures under a case name.
 */
#include "engine/geometry/Polygon.hpp"

#include <gtest/gtest.h>

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/geometry/RandomPolygons.hpp"

namespace {

using engine::Vec2;
using engine::geometry::Polygon;
namespace geo = engine::geometry;

const Polygon kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// Counter-clockwise, with its one reflex corner at (1, 1). Its area is 3 for the bar plus 2 for
// the post.
const Polygon kEll = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};

// Positive when the three indexed points run counter-clockwise, so the sign also checks the
// winding.
float TriangleArea(const Polygon& p, const std::array<int, 3>& t) {
    return geo::SignedArea({p[t[0]], p[t[1]], p[t[2]]});
}

TEST(PolygonMeasure, AreaCentroidAndWinding) {
    EXPECT_FLOAT_EQ(geo::SignedArea(kSquare), 4);
    Polygon cw(kSquare.rbegin(), kSquare.rend());
    EXPECT_FLOAT_EQ(geo::SignedArea(cw), -4);
    EXPECT_FLOAT_EQ(geo::Area(cw), 4);
    geo::MakeCounterClockwise(cw);
    EXPECT_FLOAT_EQ(geo::SignedArea(cw), 4);
    EXPECT_FLOAT_EQ(geo::Area(kEll), 5);
    // L: a 3x1 bar (centre 1.5, 0.5) and a 1x2 post (centre 0.5, 2).
    const Vec2 c = geo::Centroid(kEll);
    // Each part's centre is weighted by its area: (3 * 1.5 + 2 * 0.5) / 5 = 1.1, and the same
    // value comes out for y.
    EXPECT_NEAR(c.x, (3 * 1.5f + 2 * 0.5f) / 5, 1e-6);
    EXPECT_NEAR(c.y, (3 * 0.5f + 2 * 2.0f) / 5, 1e-6);
    // Far from the origin the centroid keeps its precision.
    Polygon far;
    for (Vec2 v : kSquare) far.push_back(v + Vec2{1000, -1000});
    EXPECT_NEAR(geo::Centroid(far).x, 1001, 1e-3);
    EXPECT_NEAR(geo::Centroid(far).y, -999, 1e-3);
    // No area: the mean point rather than a division by zero.
    const Vec2 flat = geo::Centroid({{0, 0}, {2, 0}, {4, 0}});
    EXPECT_FLOAT_EQ(flat.x, 2);
    EXPECT_FLOAT_EQ(flat.y, 0);
}

TEST(PolygonMeasure, BoundsOverlap) {
    const geo::Bounds b = geo::BoundsOf(kEll);
    EXPECT_EQ(b.min, (Vec2{0, 0}));
    EXPECT_EQ(b.max, (Vec2{3, 3}));
    EXPECT_TRUE(b.Overlaps({{3, 3}, {4, 4}}));  // touching counts
    EXPECT_FALSE(b.Overlaps({{3.1f, 0}, {4, 4}}));
    // An empty ring's bounds must overlap nothing, not act as a box at the origin, which would
    // touch b.
    EXPECT_FALSE(geo::BoundsOf({}).Overlaps(b));
}

TEST(PolygonShape, IsSimple) {
    const struct {
        std::string name;
        Polygon p;
        bool simple;
    } cases[] = {
        {"square", kSquare, true},
        {"ell clockwise", Polygon(kEll.rbegin(), kEll.rend()), true},
        {"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        {"repeated point", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
        {"zero area", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"edge folds back", {{0, 0}, {3, 0}, {1, 0}, {1, 2}}, false},
        {"vertex touches an edge", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, false},
        {"not finite", {{0, 0}, {2, 0}, {NAN, 2}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(geo::IsSimple(c.p), c.simple) << c.name;
}

// Every pair of edges compared: what the grid in IsSimple must agree with.
bool SimpleByPairs(const Polygon& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (Vec2 v : p)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    // Twice the signed area, summed as a fan of triangles from p[0]. Coordinates are taken
    // relative to p[0] in double, which limits rounding for rings far from the origin.
    double twice = 0;
    for (size_t i = 1; i + 1 < n; ++i)
        twice += (double(p[i].x) - p[0].x) * (double(p[i + 1].y) - p[0].y) -
                 (double(p[i].y) - p[0].y) * (double(p[i + 1].x) - p[0].x);
    if (twice == 0) return false;
    // Gives 1 when c lies left of the line from a to b, -1 when right and 0 when on it. For (0,
    // 0), (1, 0), (1, 1) the cross product is 1, so the answer is 1.
    auto orient = [](Vec2 a, Vec2 b, Vec2 c) {
        const double v =
            (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        return (v > 0) - (v < 0);
    };
    // A box check only, so it means "on the segment" just when c is already known to be collinear
    // with a and b.
    auto between = [](Vec2 a, Vec2 b, Vec2 c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    // The first condition finds segments that cross, each having the other's ends on different
    // sides. The other four find an end resting on the other segment, including collinear
    // overlaps, where all orientations are 0.
    auto touch = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
        return (o1 != o2 && o3 != o4) || (o1 == 0 && between(a, b, c)) || (o2 == 0 && between(a, b, d)) ||
               (o3 == 0 && between(c, d, a)) || (o4 == 0 && between(c, d, b));
    };
    // Repeats are looked for first, since neighbouring edges are not passed to touch below and a
    // doubled point would make an edge of no length.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (p[i] == p[j]) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        // Neighbouring edges share b and would always count as touching, so they get their own
        // test: collinear and pointing back. For (0, 0), (3, 0), (1, 0) the dot product is 3 * -2
        // = -6, a fold; a straight run gives a positive one and passes.
        const double dot =
            (double(b.x) - a.x) * (double(c.x) - b.x) + (double(b.y) - a.y) * (double(c.y) - b.y);
        if (orient(a, b, c) == 0 && dot < 0) return false;
        // Starting at i + 2 passes over the edge after this one. The last edge ends at p[0], so it
        // is also a neighbour of edge 0 and is left out for i == 0.
        for (size_t j = i + 2; j < n; ++j)
            if (!(i == 0 && j == n - 1) && touch(a, b, p[j], p[(j + 1) % n])) return false;
    }
    return true;
}

TEST(PolygonShape, IsSimpleAgreesWithThePairwiseTestOnLongRings) {
    std::mt19937 rng(41);
    int simple = 0, notSimple = 0;
    for (int i = 0; i < testpoly::Soak(300); ++i) {
        // Ring sizes run from 3 to 202 points.
        const int n = 3 + int(rng() % 200);
        Polygon p = testpoly::RandomPolygon(rng, n, i % 2 == 0);
        switch (i % 5) {
            case 1:  // two points swapped: usually a crossing
                // Both picks may land on the same point and leave the ring as it was, so the
                // expected answer is worked out afterwards rather than assumed from the case.
                std::swap(p[rng() % p.size()], p[rng() % p.size()]);
                break;
            case 2:  // a point moved onto another: a touch or a repeat
                p[rng() % p.size()] = p[rng() % p.size()];
                break;
            case 3:  // random points: crossings everywhere
                for (Vec2& v : p) v = {testpoly::Uniform(rng, -1, 1), testpoly::Uniform(rng, -1, 1)};
                break;
            default:
                break;
        }
        const bool expected = SimpleByPairs(p);
        (expected ? simple : notSimple)++;
        ASSERT_EQ(geo::IsSimple(p), expected) << "ring " << i << " of " << p.size() << " points";
    }
    // Agreement would mean little if nearly every ring had the same answer, so both kinds must
    // turn up often.
    EXPECT_GT(simple, 50);
    EXPECT_GT(notSimple, 50);
}

TEST(PolygonShape, IsConvexAndContains) {
    EXPECT_TRUE(geo::IsConvex(kSquare));
    EXPECT_TRUE(geo::IsConvex(Polygon(kSquare.rbegin(), kSquare.rend())));
    EXPECT_TRUE(geo::IsConvex({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_FALSE(geo::IsConvex(kEll));
    // A pentagram turns left at every point but winds twice.
    Polygon star;
    // Five steps of 144 degrees make 720, two full turns, so checking the turn direction at each
    // corner is not enough to prove convexity.
    for (int i = 0; i < 5; ++i) star.push_back(Vec2{1, 0}.Rotated(144.0f * float(i)));
    EXPECT_FALSE(geo::IsConvex(star));

    EXPECT_TRUE(geo::Contains(kEll, {0.5f, 2.5f}));
    EXPECT_TRUE(geo::Contains(kEll, {2.5f, 0.5f}));
    // Inside the bounding box but in the notch of the L, so a bounds check alone would get it
    // wrong.
    EXPECT_FALSE(geo::Contains(kEll, {2, 2}));
    EXPECT_FALSE(geo::Contains(kEll, {-1, 0.5f}));
    // Fewer than three points enclose nothing, not even the midpoint of their own segment.
    EXPECT_FALSE(geo::Contains({{0, 0}, {1, 1}}, {0.5f, 0.5f}));
}

TEST(PolygonClean, DropsWeldedCollinearAndSpikes) {
    // Duplicates, a point within the weld, collinear points and a zero-width spike.
    const Polygon messy = {{0, 0}, {0, 0},        {1, 0}, {2, 0}, {2, 1}, {2, 1.00001f},
                           {3, 1}, {2, 1.00001f}, {2, 2}, {0, 2}, {0, 1}};
    // The doubled (0, 0) and the near-equal points at (2, 1) are welded, and (1, 0) and (0, 1) lie
    // on straight edges. Once the spike to (3, 1) is gone, (2, 1) is itself collinear between (2,
    // 0) and (2, 2) and has to go too, leaving the four corners.
    const Polygon clean = geo::Clean(messy);
    EXPECT_EQ(clean, (Polygon{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(geo::Clean({{0, 0}, {1, 0}, {2, 0}, {1, 0}}).empty());
    EXPECT_TRUE(geo::Clean({{0, 0}, {NAN, 1}, {1, 1}}).empty());
    // A finely tessellated circle is curved, not collinear: every point stays.
    Polygon circle;
    for (int i = 0; i < 256; ++i) circle.push_back(Vec2{1, 0}.Rotated(360.0f * float(i) / 256));
    EXPECT_EQ(geo::Clean(circle).size(), 256u);
}

void ExpectTiles(const Polygon& p, const std::vector<std::array<int, 3>>& tris, const std::string& name) {
    double sum = 0;
    for (const auto& t : tris) {
        const float a = TriangleArea(p, t);
        // Holds for clockwise input as well: triangles come out counter-clockwise whatever the
        // ring's winding.
        EXPECT_GT(a, 0) << name;
        sum += a;
        // A triangle's centroid lies inside the polygon: ear clipping never leaves it.
        const Vec2 c = (p[t[0]] + p[t[1]] + p[t[2]]) / 3;
        EXPECT_TRUE(geo::Contains(p, c)) << name;
    }
    // With each triangle positive and centred inside, a gap or an overlap shows up as a wrong
    // total.
    EXPECT_NEAR(sum, geo::Area(p), 1e-4 * geo::Area(p)) << name;
    // A simple ring of n points needs at most n - 2 triangles. The subtraction is unsigned, so p
    // must have at least two points.
    EXPECT_LE(tris.size(), p.size() - 2) << name;
}

TEST(PolygonTriangulate, TilesSimplePolygons) {
    Polygon edgy;  // a rectangle with many points along its edges
    for (int i = 0; i <= 10; ++i) edgy.push_back({float(i), 0});
    for (int i = 10; i >= 0; --i) edgy.push_back({float(i), 1});
    // One more collinear point, halfway up the closing edge.
    edgy.push_back({0, 0.5f});
    const struct {
        std::string name;
        Polygon p;
    } cases[] = {
        {"square", kSquare},
        {"ell", kEll},
        {"ell clockwise", Polygon(kEll.rbegin(), kEll.rend())},
        {"collinear edges", edgy},
        {"comb", testpoly::Comb(8)},
    };
    for (const auto& c : cases) ExpectTiles(c.p, geo::Triangulate(c.p), c.name);
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        // Sizes cycle from 3 to 42 points.
        const Polygon p = testpoly::RandomPolygon(rng, 3 + i % 40, true);
        ExpectTiles(p, geo::Triangulate(p), "random " + std::to_string(i));
    }
    EXPECT_TRUE(geo::Triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(PolygonTriangulate, BrokenInputNeverHangsAndStaysSafe) {
    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        Polygon p;
        // Points in random order make rings that often cross themselves. Neither the area nor the
        // triangle count is checked for them, just index bounds and the safety of the pieces.
        for (int k = 0; k < 3 + i % 20; ++k)
            p.push_back({testpoly::Uniform(rng, -1, 1), testpoly::Uniform(rng, -1, 1)});
        const auto tris = geo::Triangulate(p);
        for (const auto& t : tris)
            for (int idx : t) ASSERT_LT(idx, int(p.size()));
        // Whatever comes in, what goes to Box2D is safe.
        for (const Polygon& piece : geo::DecomposeConvex(p)) ASSERT_TRUE(geo::IsPhysicsSafe(piece));
    }
    EXPECT_TRUE(geo::Triangulate({{0, 0}, {INFINITY, 0}, {1, 1}}).empty());
}

// Every piece must pass b2PolygonShape::Set, whose asserts would end the test run.
void ExpectBox2DPieces(const Polygon& p, int maxVertices, const std::string& name, double minShare) {
    const auto pieces = geo::DecomposeConvex(p, maxVertices);
    double sum = 0;
    for (const Polygon& piece : pieces) {
        EXPECT_TRUE(geo::IsPhysicsSafe(piece, maxVertices)) << name;
        EXPECT_GT(geo::SignedArea(piece), 0) << name;
        sum += geo::Area(piece);
        std::vector<b2Vec2> pts;
        for (Vec2 v : piece) pts.push_back({v.x, v.y});
        b2PolygonShape shape;
        shape.Set(pts.data(), int(pts.size()));
        // Set builds its own hull, welding close points and dropping collinear ones. An equal
        // count shows that Box2D kept every point of the piece.
        EXPECT_EQ(shape.m_count, int(piece.size())) << name;
    }
    // The pieces may not cover more than the polygon, which would mean overlap or area outside it.
    // The lower bound is the caller's, because slivers unfit for Box2D may be dropped.
    EXPECT_LE(sum, geo::Area(p) * (1 + 1e-4)) << name;
    EXPECT_GE(sum, geo::Area(p) * minShare) << name;
}

TEST(PolygonDecompose, Box2DSafePieces) {
    Polygon circle;
    for (int i = 0; i < 64; ++i) circle.push_back(Vec2{2, 0}.Rotated(360.0f * float(i) / 64));
    ExpectBox2DPieces(circle, 8, "64-gon", 1 - 1e-4);
    ExpectBox2DPieces(kEll, 8, "ell", 1 - 1e-4);
    ExpectBox2DPieces(testpoly::Comb(16), 8, "comb", 1 - 1e-4);
    // A limit below Box2D's own must be obeyed too, here at most four points a piece.
    ExpectBox2DPieces(circle, 4, "64-gon in quads", 1 - 1e-4);
    EXPECT_EQ(geo::DecomposeConvex(kSquare).size(), 1u);
    EXPECT_EQ(geo::DecomposeConvex(kEll).size(), 2u);  // merging leaves the fewest pieces here
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        const Polygon p = testpoly::RandomPolygon(rng, 3 + i % 60, i % 3 != 0);
        ExpectBox2DPieces(p, 8, "random " + std::to_string(i), 0.999);
    }
}

TEST(PolygonDecompose, DropsWhatBox2DWouldReject) {
    // A square with a hair-thin spike: the spike is no fixture, the square still is.
    const Polygon spiky = {{0, 0}, {1, 0}, {1, 0.5f}, {3, 0.5005f}, {1, 0.501f}, {1, 1}, {0, 1}};
    // The spike is a triangle 0.001 high at its base and 2 long, so its area is 0.001 against the
    // square's 1. Losing it stays well within the 0.99 share.
    ExpectBox2DPieces(spiky, 8, "spiky", 0.99);
    // The second entry has two corners about 0.0022 apart, which Box2D would merge into one point.
    const struct {
        std::string name;
        Polygon p;
    } rejected[] = {
        {"tiny", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}},
        {"points Box2D welds", {{0, 0}, {1, 0}, {1.001f, 0.002f}, {1, 1}, {0, 1}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}},
        {"not finite", {{0, 0}, {1, 0}, {NAN, NAN}}},
    };
    for (const auto& c : rejected) EXPECT_FALSE(geo::IsPhysicsSafe(c.p)) << c.name;
    // Picked by position: 0 is "tiny" and 2 is "collinear", so reordering the table changes what
    // is checked here.
    EXPECT_TRUE(geo::DecomposeConvex(rejected[0].p).empty());
    EXPECT_TRUE(geo::DecomposeConvex(rejected[2].p).empty());
    std::mt19937 rng(1);
    // Nine points exceed Box2D's usual limit of eight, so the ring is refused whatever its shape.
    EXPECT_FALSE(geo::IsPhysicsSafe(testpoly::RandomPolygon(rng, 9, false)))
        << "more points than Box2D takes";
}

}  // namespace
