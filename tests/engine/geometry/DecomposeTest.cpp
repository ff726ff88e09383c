// Triangulation and convex decomposition over shapes that stress each path: the ear clipper
// (small rings), the monotone sweep (large concave rings) and the merge into Box2D-sized parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/geometry/Polygon.hpp"
#include "engine/geometry/RandomPolygons.hpp"

namespace {

using engine::Vec2;
using engine::geometry::Polygon;
namespace geo = engine::geometry;

Polygon Round(int n, float r) {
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

// Eight waves round a circle: about half the points are reflex.
Polygon Wavy(int n) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * engine::kPi * float(i) / float(n);
        const float r = 1.5f * (1 + 0.25f * std::sin(8 * a));
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A band winding three times round the origin: long, thin and concave everywhere inside.
Polygon Spiral(int n) {
    Polygon p;
    const int half = n / 2;
    const float turns = 3 * 2 * engine::kPi;
    for (int i = 0; i < half; ++i) {
        const float a = turns * float(i) / float(half - 1);
        p.push_back(Vec2{0.5f + 0.3f * a, 0}.Rotated(a / engine::kPi * 180));
    }
    for (int i = half - 1; i >= 0; --i) {
        const float a = turns * float(i) / float(half - 1);
        p.push_back(Vec2{0.3f + 0.3f * a, 0}.Rotated(a / engine::kPi * 180));
    }
    return p;
}

struct Shape {
    std::string name;
    Polygon p;
};

std::vector<Shape> Shapes() {
    Polygon edgy;  // a rectangle with many points along its edges, and one repeated
    for (int i = 0; i <= 40; ++i) edgy.push_back({float(i) * 0.25f, 0});
    edgy.push_back(edgy.back());
    for (int i = 40; i >= 0; --i) edgy.push_back({float(i) * 0.25f, 1});
    Polygon starFlat;  // a star with a point halfway along every edge
    const Polygon star = Star(64, 3, 1.5f);
    for (size_t i = 0; i < star.size(); ++i) {
        starFlat.push_back(star[i]);
        starFlat.push_back((star[i] + star[(i + 1) % star.size()]) * 0.5f);
    }
    std::mt19937 rng(5);
    return {
        {"convex-8", Round(8, 2)},
        {"round-64", Round(64, 3)},
        {"round-64 clockwise",
         [] {
             Polygon r = Round(64, 3);
             return Polygon(r.rbegin(), r.rend());
         }()},
        {"star-64", star},
        {"star-64 with collinear points", starFlat},
        {"comb-16", testpoly::Comb(16)},
        {"comb-64", testpoly::Comb(64)},
        {"spiral-256", Spiral(256)},
        {"wavy-64", Wavy(64)},
        {"wavy-512", Wavy(512)},
        {"collinear and repeated points", edgy},
        {"random concave 300", testpoly::RandomPolygon(rng, 300, true)},
        {"sliver", {{0, 0}, {4, 0}, {4, 0.02f}, {2, 0.011f}, {0, 0.02f}}},
    };
}

double TriangleArea(const Polygon& p, const std::array<int, 3>& t) {
    return geo::SignedArea({p[t[0]], p[t[1]], p[t[2]]});
}

// Every triangle counter-clockwise and inside, together covering the polygon's area. (A point a
// rounding off the straight line between its neighbours leaves a hair-thin triangle along the
// edge, whose centroid may fall either side of it.)
void ExpectTiles(const Polygon& p, const std::vector<std::array<int, 3>>& tris, double area, double tolerance,
                 const std::string& name) {
    double sum = 0;
    for (const auto& t : tris) {
        for (int i : t) ASSERT_TRUE(i >= 0 && i < int(p.size())) << name;
        const double a = TriangleArea(p, t);
        EXPECT_GT(a, 0) << name;
        sum += a;
        const Vec2 c = (p[t[0]] + p[t[1]] + p[t[2]]) / 3;
        EXPECT_TRUE(a < 1e-6 * area || geo::Contains(p, c)) << name << ": a triangle outside";
    }
    EXPECT_NEAR(sum, area, tolerance * area) << name;
    EXPECT_LE(tris.size(), p.size() - 2) << name;
}

TEST(Triangulate, TilesEveryShapeExactly) {
    for (const Shape& s : Shapes()) ExpectTiles(s.p, geo::Triangulate(s.p), geo::Area(s.p), 1e-5, s.name);
    // Convex, but the fan from its last point is hair-thin triangles along a nearly straight arc
    // (the weld of a decomposition would flatten it, so it is triangulated alone).
    Polygon lens;
    for (int i = 0; i <= 60; ++i) {
        const float x = float(i) / 6;
        lens.push_back({x, -1e-4f * x * (10 - x)});
    }
    lens.push_back({5, 1});
    lens.push_back({0, 1e-3f});
    ExpectTiles(lens, geo::Triangulate(lens), geo::Area(lens), 1e-5, "thin lens");
    // Sizes on both sides of the switch from ear clipping to the sweep.
    std::mt19937 rng(17);
    for (int i = 0; i < testpoly::Soak(60); ++i) {
        const Polygon p = testpoly::RandomPolygon(rng, 20 + 7 * i, true);
        ExpectTiles(p, geo::Triangulate(p), geo::Area(p), 1e-5, "random " + std::to_string(p.size()));
    }
}

TEST(Triangulate, NotSimpleRingsStillEndWithValidIndices) {
    // Random points make rings that cross themselves; large ones go through the sweep first.
    std::mt19937 rng(23);
    for (int i = 0; i < testpoly::Soak(40); ++i) {
        Polygon p;
        for (int k = 0; k < 40 + 10 * i; ++k)
            p.push_back({testpoly::Uniform(rng, -1, 1), testpoly::Uniform(rng, -1, 1)});
        for (const auto& t : geo::Triangulate(p))
            for (int idx : t) ASSERT_TRUE(idx >= 0 && idx < int(p.size()));
        for (const Polygon& piece : geo::DecomposeConvex(p)) ASSERT_TRUE(geo::IsPhysicsSafe(piece));
    }
}

bool ConvexWithin(const Polygon& q) {
    for (size_t i = 0; i < q.size(); ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % q.size()], c = q[(i + 2) % q.size()];
        const double cross = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (cross < -1e-6 * (b - a).Length() * (c - b).Length()) return false;
    }
    return true;
}

TEST(Decompose, PartsAreConvexSmallAndCoverTheTriangles) {
    for (const Shape& s : Shapes()) {
        const geo::Decomposition d = geo::Decompose(s.p);
        // The weld may drop points: the triangles cover the polygon less at most a sliver.
        double triangles = 0;
        for (const auto& t : d.triangles) triangles += TriangleArea(s.p, t);
        ExpectTiles(s.p, d.triangles, triangles, 1e-9, s.name);
        // Thinning moves the outline by at most the slop along its length.
        double perimeter = 0;
        for (size_t i = 0; i < s.p.size(); ++i) perimeter += (s.p[(i + 1) % s.p.size()] - s.p[i]).Length();
        EXPECT_NEAR(triangles, geo::Area(s.p), std::max(1e-3 * geo::Area(s.p), perimeter * geo::kLinearSlop))
            << s.name;
        double parts = 0;
        for (const geo::ConvexPart& part : d.parts) {
            ASSERT_GE(part.size, 3) << s.name;
            ASSERT_LE(part.size, geo::kMaxPolygonVertices) << s.name;
            const Polygon q = part.PointsOf(s.p);
            EXPECT_GT(geo::SignedArea(q), 0) << s.name << ": a flat or clockwise part";
            EXPECT_TRUE(ConvexWithin(q)) << s.name;
            parts += geo::SignedArea(q);
        }
        EXPECT_NEAR(parts, triangles, 1e-5 * triangles) << s.name << ": parts and triangles differ";
        EXPECT_LE(d.parts.size(), d.triangles.size()) << s.name;
    }
}

TEST(Decompose, MergesIntoFewParts) {
    // A convex ring is cut into fans of eight points.
    EXPECT_EQ(geo::Decompose(Round(64, 3)).parts.size(), 11u);
    EXPECT_EQ(geo::Decompose(Round(8, 2)).parts.size(), 1u);
    // Each tooth of a comb is one part, and so is most of the spine.
    EXPECT_LE(geo::Decompose(testpoly::Comb(64)).parts.size(), 64u * 2);
    // Far fewer parts than triangles, so the physics has few fixtures to step.
    const geo::Decomposition wavy = geo::Decompose(Wavy(512));
    EXPECT_LT(wavy.parts.size() * 2, wavy.triangles.size());
}

// The points a decomposition uses, in the outline's order.
Polygon UsedRing(const Polygon& p, const geo::Decomposition& d) {
    std::vector<char> used(p.size(), 0);
    for (const auto& t : d.triangles)
        for (int i : t) used[size_t(i)] = 1;
    Polygon ring;
    for (size_t i = 0; i < p.size(); ++i)
        if (used[i]) ring.push_back(p[i]);
    return ring;
}

double DistanceToRing(Vec2 q, const Polygon& ring) {
    double best = INFINITY;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
        const Vec2 ab = b - a;
        const float t = std::clamp(Vec2::Dot(q - a, ab) / std::max(Vec2::Dot(ab, ab), 1e-30f), 0.0f, 1.0f);
        best = std::min(best, double((a + ab * t - q).Length()));
    }
    return best;
}

TEST(Decompose, ThinsLongOutlinesWithinTheSlop) {
    for (const Shape& s : Shapes()) {
        const geo::Decomposition d = geo::Decompose(s.p);
        const Polygon kept = UsedRing(s.p, d);
        const Polygon welded = geo::Clean(s.p, geo::kLinearSlop);
        if (welded.size() <= size_t(geo::kThinAbove)) {
            EXPECT_EQ(kept.size(), welded.size()) << s.name << ": a short outline keeps every point";
            continue;
        }
        EXPECT_TRUE(geo::IsSimple(kept)) << s.name;
        for (Vec2 q : s.p)
            EXPECT_LE(DistanceToRing(q, kept), geo::kLinearSlop * 1.001)
                << s.name << ": a point dropped too far";
    }
    // A wavy outline sampled finely is mostly points Box2D cannot tell apart from their chords.
    const geo::Decomposition wavy = geo::Decompose(Wavy(512));
    EXPECT_LT(UsedRing(Wavy(512), wavy).size(), 200u);
    EXPECT_LT(wavy.parts.size(), 45u);  // about 80 from every point
}

TEST(Decompose, ThinningThatWouldFoldTheOutlineKeepsEveryPoint) {
    // A notch 4 mm deep in the bottom edge, and a spike from the top that reaches 2 mm into it:
    // thinning the notch away would put the spike's tip outside the outline. The top edge zig-zags
    // by 3 mm, so the outline is long enough to be thinned.
    Polygon p = {{0, 0}, {1, -0.004f}, {2, 0}, {2, 1.5f}};
    for (int i = 1; i <= 100; ++i) {
        const float x = 2 - 0.02f * float(i);
        if (x < 1.05f && x > 0.95f) continue;
        if (x <= 0.95f && p.back().x > 1) {
            p.push_back({1.02f, 1.4f});
            p.push_back({1, -0.002f});
            p.push_back({0.98f, 1.4f});
        }
        p.push_back({x, 1.5f + (i % 2 ? 0.003f : -0.003f)});
    }
    ASSERT_TRUE(geo::IsSimple(p));
    ASSERT_GT(geo::Clean(p, geo::kLinearSlop).size(), size_t(geo::kThinAbove));
    const geo::Decomposition d = geo::Decompose(p);
    EXPECT_EQ(UsedRing(p, d).size(), geo::Clean(p, geo::kLinearSlop).size());
    bool notchKept = false;
    for (const auto& t : d.triangles) notchKept = notchKept || t[0] == 1 || t[1] == 1 || t[2] == 1;
    EXPECT_TRUE(notchKept);
}

TEST(Decompose, BadInputGivesNothing) {
    EXPECT_TRUE(geo::Decompose({}).parts.empty());
    EXPECT_TRUE(geo::Decompose({{0, 0}, {1, 0}, {2, 0}}).triangles.empty());
    EXPECT_TRUE(geo::Decompose({{0, 0}, {1, 0}, {NAN, 1}}).parts.empty());
    EXPECT_TRUE(geo::Decompose({{0, 0}, {0.001f, 0}, {0.001f, 0.001f}}).parts.empty());
}

}  // namespace
