// The shape checks were made cheaper without changing a single answer: every result, reason and
// hull point of the plain forms below (the checks as first written) must come out the same, bit for
// bit, on outlines near each threshold, since a fixture's points reach the level results.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry/Polygon.hpp"
#include "engine/geometry/RandomPolygons.hpp"
#include "engine/physics/ShapeCheck.hpp"

using engine::Vec2;
namespace geo = engine::geometry;

namespace plain {

// ---- SafeConvexPolygon as first written ----

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    // Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o
    // to a. For (0,0), (1,0), (0,1) it is 1.
    return Vec2::Cross(a - o, b - o);
}

// Andrew's monotone chain: sorts by x, then y, sweeps right for the lower chain and back left for
// the upper one. Popping at a cross of zero also removes collinear points, so only true corners
// remain, counter-clockwise from the leftmost. The input must not be empty, since p.size() - 1
// would wrap round.
void Hull(const std::vector<Vec2>& points, std::vector<Vec2>& h) {
    std::vector<Vec2> p(points);
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    h.resize(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // With t one above the lower chain's length, the upper sweep can never pop the rightmost
    // point, which both chains share.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper sweep ends on the point the lower one began with, so the last entry is a duplicate
    // and is cut off.
    h.resize(k > 0 ? k - 1 : 0);
}

// Wraps the points in Box2D's own vector type, then tests edge lengths and area. The output is
// cleared only once at least 3 corners are found: an earlier refusal leaves it untouched, and a
// later one leaves it filled.
bool Box2DAccepts(const std::vector<Vec2>& points, std::vector<Vec2>& wrapped) {
    const int n = static_cast<int>(points.size());
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    b2Vec2 ps[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) ps[i].Set(points[i].x, points[i].y);
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        // The rightmost point, the lower one on a tie, is certain to be a hull corner, so the walk
        // can start and end there.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // Rounding could keep the walk from returning to its start, and this stops it before hull
        // overflows. A real octagon leaves the loop at the break below with m = 8, before coming
        // back here.
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // A candidate equal to the current corner gives a zero-length r, against which no turn
            // can be measured, so the next point replaces it.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            // A point to the right of the candidate edge takes over, which leaves all others on
            // the left. On a tie the farther point wins: from (0,0), the point (2,0) replaces
            // (1,0).
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    b2Vec2 vs[b2_maxPolygonVertices];
    wrapped.clear();
    for (int i = 0; i < m; ++i) {
        vs[i] = ps[hull[i]];
        wrapped.push_back(points[static_cast<std::size_t>(hull[i])]);
    }
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = vs[i + 1 < m ? i + 1 : 0] - vs[i];
        // Written as a negated "greater than" so that a NaN length is refused too.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    float area = 0.0f;
    // The triangles fan out from a corner rather than the origin, which keeps the products small
    // for shapes far away. The first and last triangles have zero area.
    b2Vec2 s = vs[0];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e1 = vs[i] - s;
        b2Vec2 e2 = i + 1 < m ? vs[i + 1] - s : vs[0] - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area > b2_epsilon;
}

// The reason is compared along with the verdict, so the order of the checks matters: an outline
// with several faults must report the first one met here. On success the reason is left as it was.
bool SafeConvexPolygon(const std::vector<Vec2>& points, std::vector<Vec2>& wrapped, std::string& reason) {
    constexpr float kWeld = b2_linearSlop, kMinThickness = b2_linearSlop;
    auto fail = [&](const char* why) {
        reason = why;
        return false;
    };
    std::vector<Vec2> kept;
    for (Vec2 v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail("a point is not a finite number");
        // Each point is measured against those already kept, so input order counts. With points at
        // 0, 0.8 and 1.6 slops along a line, the second is dropped and the third stays, since it
        // is 1.6 from the first.
        if (std::none_of(kept.begin(), kept.end(),
                         [&](Vec2 k) { return (k - v).SqrLength() < kWeld * kWeld; }))
            kept.push_back(v);
    }
    if (kept.size() < 3) return fail("fewer than 3 distinct points");
    std::vector<Vec2> hull;
    Hull(kept, hull);
    if (hull.size() < 3) return fail("the points are collinear");
    if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return fail("more than 8 vertices");
    const std::size_t m = hull.size();
    float length[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < m; ++i) {
        const Vec2 a = hull[i], e = hull[(i + 1) % m] - a;
        if (e.SqrLength() < kWeld * kWeld) return fail("an edge is shorter than the weld distance");
        length[i] = e.Length();
        // Cross divided by edge length is a point's height above the edge. The search starts at
        // the opposite corner, index 2 for edge 0 of a quad, so a thick shape usually passes at
        // once; a sliver is refused only after every corner has been tried.
        float farthest = 0;
        for (std::size_t k = 0; k < m && farthest / length[i] < kMinThickness; ++k)
            farthest = std::max(farthest, Vec2::Cross(e, hull[(i + m / 2 + k) % m] - a));
        if (farthest / length[i] < kMinThickness) return fail("a sliver thinner than the solver's slop");
    }
    std::vector<int> order;
    for (Vec2 p : kept) {
        // Hull corners are unchanged copies of kept points, so exact equality finds them. The
        // order list then holds hull indices in the sequence the outline visits them.
        if (auto it = std::find(hull.begin(), hull.end(), p); it != hull.end()) {
            order.push_back(static_cast<int>(it - hull.begin()));
            continue;
        }
        bool onHull = false;
        // A point that is no corner may lie on an edge or dent inwards by up to the weld distance;
        // anything deeper means a concave outline.
        for (std::size_t i = 0; i < m && !onHull; ++i)
            onHull = Vec2::Cross(hull[(i + 1) % m] - hull[i], p - hull[i]) / length[i] <= kWeld;
        if (!onHull) return fail("the outline is not convex");
    }
    const int corners = static_cast<int>(m);
    auto walks = [&](int step) {
        // Adding corners keeps the remainder from going negative when step is -1. For four
        // corners, 2,3,0,1 walks forwards, while 0,2,1,3 walks neither way and so crosses itself.
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            if ((order[i] + step + corners) % corners != order[i + 1]) return false;
        return true;
    };
    if (static_cast<int>(order.size()) != corners || !(walks(1) || walks(-1)))
        return fail("the outline crosses itself");
    if (!Box2DAccepts(hull, wrapped)) return fail("the physics engine would refuse its hull");
    return true;
}

// ---- geometry::IsPhysicsSafe as first written ----

struct D2 {
    double x, y;
};
D2 Sub(Vec2 a, Vec2 b) {
    // Widening before the subtraction keeps the difference from being rounded to float.
    return {double(a.x) - b.x, double(a.y) - b.y};
}
double CrossD(D2 a, D2 b) {
    return a.x * b.y - a.y * b.x;
}
double Orient(Vec2 a, Vec2 b, Vec2 c) {
    return CrossD(Sub(b, a), Sub(c, a));
}
double Dist2(Vec2 a, Vec2 b) {
    const D2 d = Sub(a, b);
    return d.x * d.x + d.y * d.y;
}
int Sign(double v) {
    return (v > 0) - (v < 0);
}
double SignedArea(const std::vector<Vec2>& p) {
    double twice = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) twice += CrossD(Sub(p[i], p[0]), Sub(p[i + 1], p[0]));
    return twice * 0.5;
}

// Accepts either winding and collinear runs, as long as no turn goes against the area's sign. A
// pentagram also turns one way throughout, so reversals of direction are counted as well: one
// convex loop reverses at most twice in x and twice in y, while a double loop does so more often.
bool IsConvexWithArea(const std::vector<Vec2>& p, double area) {
    const std::size_t n = p.size();
    if (n < 3 || area == 0 || !std::isfinite(area)) return false;
    const double s = area > 0 ? 1 : -1;
    int xFlips = 0, yFlips = 0, lastX = 0, lastY = 0, firstX = 0, firstY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const D2 e1 = Sub(p[(i + 1) % n], p[i]), e2 = Sub(p[(i + 2) % n], p[(i + 1) % n]);
        if (e1.x * e1.x + e1.y * e1.y == 0) return false;
        if (CrossD(e1, e2) * s < 0) return false;
        const int sx = Sign(e1.x), sy = Sign(e1.y);
        if (sx != 0) {
            if (lastX != 0 && sx != lastX) ++xFlips;
            if (firstX == 0) firstX = sx;
            lastX = sx;
        }
        if (sy != 0) {
            if (lastY != 0 && sy != lastY) ++yFlips;
            if (firstY == 0) firstY = sy;
            lastY = sy;
        }
    }
    // Closes the cycle by comparing the last non-zero direction with the first.
    xFlips += lastX != firstX;
    yFlips += lastY != firstY;
    return xFlips <= 2 && yFlips <= 2;
}

bool IsPhysicsSafe(const std::vector<Vec2>& p) {
    const int n = int(p.size());
    if (n < 3 || n > geo::kMaxPolygonVertices) return false;
    for (Vec2 v : p)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    // Points within half a slop count as the same. The factor 1.0001 on the squared distance
    // widens that by about 0.005 percent, so a pair right on the limit is refused.
    const double weld = 0.5 * double(geo::kLinearSlop);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Dist2(p[i], p[j]) < weld * weld * 1.0001) return false;
    // Stricter than IsConvexWithArea: clockwise outlines and collinear corners are refused here.
    for (int i = 0; i < n; ++i)
        if (Orient(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const double length = std::sqrt(Dist2(a, b));
        double farthest = 0;
        for (int k = 0; k < n && farthest / length < double(geo::kLinearSlop); ++k)
            farthest = std::max(farthest, std::abs(Orient(a, b, p[(i + n / 2 + k) % n])));
        if (farthest / length < double(geo::kLinearSlop)) return false;
    }
    const double area = SignedArea(p);
    return IsConvexWithArea(p, area) && area >= double(geo::kMinFixtureArea);
}

}  // namespace plain

namespace {

bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // memcmp tells 0.0 from -0.0, which == would not. Empty vectors are settled first because
    // their data pointers may be null.
    return a.size() == b.size() && (a.empty() || !std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)));
}

// Outlines that sit on the checks' edges: convex rings of every size, rings with a point pushed
// a hair in or out, points a weld apart or doubled, thin slabs about the slop, collinear runs, tiny
// and huge scales, mirrored and shuffled orders.
std::vector<std::vector<Vec2>> NearThresholdOutlines() {
    // The seed is fixed, so a failing outline comes up again on the next run.
    std::mt19937 rng(1717);
    std::vector<std::vector<Vec2>> out;
    const float slop = b2_linearSlop;
    const int runs = testpoly::Soak(400);
    for (int run = 0; run < runs; ++run) {
        // Sizes run from 3 to 9, one past Box2D's limit of 8.
        const int n = 3 + int(rng() % 7);
        const float radius =
            run % 5 == 0 ? testpoly::Uniform(rng, 0.002f, 0.02f) : testpoly::Uniform(rng, 0.05f, 4);
        std::vector<Vec2> ring = testpoly::RandomPolygon(rng, n, run % 7 == 3, radius);
        const Vec2 at{testpoly::Uniform(rng, -50, 50), testpoly::Uniform(rng, -50, 50)};
        for (Vec2& v : ring) v += at;
        out.push_back(ring);
        // A point pushed towards or away from the middle of its neighbours by about the slop.
        std::vector<Vec2> bent = ring;
        const std::size_t k = rng() % bent.size();
        const Vec2 mid = (bent[(k + 1) % n] + bent[(k + n - 1) % n]) * 0.5f;
        // A factor of 0 puts the point on the line between its neighbours, a small positive one
        // leaves a slight corner, and a negative one makes a dent.
        bent[k] = mid + (bent[k] - mid) * testpoly::Uniform(rng, -0.01f, 0.02f);
        out.push_back(bent);
        // A point doubled within or just outside the weld.
        std::vector<Vec2> doubled = ring;
        const float gap = slop * testpoly::Uniform(rng, 0.5f, 1.5f);
        doubled.insert(doubled.begin() + std::ptrdiff_t(k),
                       ring[k] + Vec2{gap, 0}.Rotated(float(rng() % 360)));
        out.push_back(doubled);
        // A slab as thin as the slop, give or take.
        const float thick = slop * testpoly::Uniform(rng, 0.8f, 1.2f), len = testpoly::Uniform(rng, 0.02f, 3);
        // The extra point at mid-length stands a ten-thousandth of the thickness above the top
        // edge, so it is almost collinear but not quite.
        std::vector<Vec2> slab = {{0, 0}, {len, 0}, {len, thick}, {len * 0.5f, thick * 1.0001f}, {0, thick}};
        const float turn = float(rng() % 360);
        for (Vec2& v : slab) v = v.Rotated(turn) + at;
        out.push_back(slab);
        // Mirrored, rotated to another start, and shuffled.
        std::vector<Vec2> mirrored(ring.rbegin(), ring.rend());
        out.push_back(mirrored);
        std::rotate(ring.begin(), ring.begin() + std::ptrdiff_t(k), ring.end());
        out.push_back(ring);
        // Shuffling keeps the same points but usually makes the outline cross itself.
        std::shuffle(ring.begin(), ring.end(), rng);
        out.push_back(ring);
    }
    // Exact collinear runs and grids, where crosses come out exactly zero.
    out.push_back({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
    out.push_back({{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}});
    out.push_back({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // Near a million, neighbouring floats are 0.0625 apart: this unit square is still exact, but
    // products of its raw coordinates would not be.
    out.push_back({{1e6f, 1e6f}, {1e6f + 1, 1e6f}, {1e6f + 1, 1e6f + 1}, {1e6f, 1e6f + 1}});
    return out;
}

TEST(ShapeCheckSameAnswers, SafeConvexPolygonAgreesWithThePlainFormBitForBit) {
    int accepted = 0;
    for (const auto& points : NearThresholdOutlines()) {
        std::vector<Vec2> fast, plainHull;
        std::string why, plainWhy;
        const bool ok = engine::SafeConvexPolygon(points, fast, &why);
        ASSERT_EQ(ok, plain::SafeConvexPolygon(points, plainHull, plainWhy)) << points.size();
        if (ok) {
            ++accepted;
            ASSERT_TRUE(SameBits(fast, plainHull));
        } else {
            ASSERT_EQ(why, plainWhy);
        }
        // The answer without a reason asked for is the same.
        ASSERT_EQ(engine::SafeConvexPolygon(points, fast), ok);
    }
    EXPECT_GT(accepted, 100);  // the table is not all rejections
}

TEST(ShapeCheckSameAnswers, IsPhysicsSafeAndIsConvexAgreeWithThePlainForms) {
    int safe = 0;
    for (const auto& points : NearThresholdOutlines()) {
        const bool ok = geo::IsPhysicsSafe(points);
        ASSERT_EQ(ok, plain::IsPhysicsSafe(points)) << points.size();
        safe += ok;
        ASSERT_EQ(geo::IsConvex(points), plain::IsConvexWithArea(points, plain::SignedArea(points)));
    }
    // Without a floor on accepted outlines, two checks that refused everything would also agree.
    EXPECT_GT(safe, 100);
}

}  // namespace
