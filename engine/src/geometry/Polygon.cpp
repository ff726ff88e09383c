#include "engine/geometry/Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include "Predicates.hpp"

namespace engine::geometry {

using namespace detail;

static_assert(kLinearSlop == b2_linearSlop, "keep our slop in step with Box2D's");
static_assert(kMaxPolygonVertices == b2_maxPolygonVertices, "keep our vertex cap in step with Box2D's");

namespace {

// Is c on the closed segment ab, given that the three are collinear?
bool Between(Vec2 a, Vec2 b, Vec2 c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Closed segments ab and cd share a point.
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
    const int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && Between(a, b, c)) return true;
    if (o2 == 0 && Between(a, b, d)) return true;
    if (o3 == 0 && Between(c, d, a)) return true;
    if (o4 == 0 && Between(c, d, b)) return true;
    return false;
}

}  // namespace

Bounds BoundsOf(const Polygon& p) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    Bounds b{{inf, inf}, {-inf, -inf}};
    for (Vec2 v : p) {
        b.min.x = std::min(b.min.x, v.x);
        b.min.y = std::min(b.min.y, v.y);
        b.max.x = std::max(b.max.x, v.x);
        b.max.y = std::max(b.max.y, v.y);
    }
    return b;
}

float SignedArea(const Polygon& p) {
    return float(SignedAreaD(p));
}
float Area(const Polygon& p) {
    return std::fabs(SignedArea(p));
}

Vec2 Centroid(const Polygon& p) {
    if (p.empty()) return {};
    double cx = 0, cy = 0, twice = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const D2 e1 = Sub(p[i], p[0]), e2 = Sub(p[i + 1], p[0]);
        const double c = Cross(e1, e2);
        twice += c;
        cx += c * (e1.x + e2.x);
        cy += c * (e1.y + e2.y);
    }
    if (std::fabs(twice) <= 1e-18) {
        // No area to weigh by: the mean point still lies on the shape.
        double mx = 0, my = 0;
        for (Vec2 v : p) mx += v.x, my += v.y;
        return {float(mx / double(p.size())), float(my / double(p.size()))};
    }
    return {float(p[0].x + cx / (3 * twice)), float(p[0].y + cy / (3 * twice))};
}

void MakeCounterClockwise(Polygon& p) {
    if (SignedAreaD(p) < 0) std::reverse(p.begin(), p.end());
}

bool IsSimple(const Polygon& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (Vec2 v : p)
        if (!Finite(v)) return false;
    if (SignedAreaD(p) == 0) return false;
    // Kept from call to call: long outlines are checked on every thinning.
    thread_local Polygon sorted;
    sorted.assign(p.begin(), p.end());
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // Neighbouring edges share one point; they may not fold back over each other.
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (Orient(a, b, c) == 0 && Dot(Sub(b, a), Sub(c, b)) < 0) return false;
    }
    // Other edges may not touch at all. Two edges that touch share a cell of a grid over the
    // outline's box (each edge is filed under every cell its own box covers), so only edges filed
    // together are compared: near linear for outlines, where the pairwise test is quadratic.
    const Bounds box = BoundsOf(p);
    const int side = std::max(1, int(std::sqrt(double(n))));
    const double cellW = std::max(double(box.max.x) - box.min.x, 1e-30) / side;
    const double cellH = std::max(double(box.max.y) - box.min.y, 1e-30) / side;
    auto cellX = [&](float x) { return std::clamp(int((double(x) - box.min.x) / cellW), 0, side - 1); };
    auto cellY = [&](float y) { return std::clamp(int((double(y) - box.min.y) / cellH), 0, side - 1); };
    thread_local std::vector<std::pair<int, int>> filed;  // (cell, edge)
    filed.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const int x0 = cellX(std::min(a.x, b.x)), x1 = cellX(std::max(a.x, b.x));
        const int y0 = cellY(std::min(a.y, b.y)), y1 = cellY(std::max(a.y, b.y));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) filed.push_back({y * side + x, int(i)});
    }
    std::sort(filed.begin(), filed.end());
    for (size_t first = 0; first < filed.size();) {
        size_t last = first;
        while (last < filed.size() && filed[last].first == filed[first].first) ++last;
        for (size_t u = first; u < last; ++u)
            for (size_t v = u + 1; v < last; ++v) {
                const size_t i = size_t(filed[u].second), j = size_t(filed[v].second);  // i < j
                if (j == i + 1 || (i == 0 && j == n - 1)) continue;
                if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
            }
        first = last;
    }
    return true;
}

bool detail::IsConvexWithArea(const Polygon& p, double area) {
    const size_t n = p.size();
    if (n < 3) return false;
    if (area == 0 || !std::isfinite(area)) return false;
    const double s = area > 0 ? 1 : -1;
    // All left turns that wind more than once make a star, not a convex shape; winding once,
    // the edges' x and y directions each change sign at most twice.
    int xFlips = 0, yFlips = 0, lastX = 0, lastY = 0, firstX = 0, firstY = 0;
    // Each edge is worked out once and taken on as the next corner's incoming edge.
    D2 e2 = Sub(p[1], p[0]);
    for (size_t i = 0; i < n; ++i) {
        const size_t i2 = i + 2 < n ? i + 2 : i + 2 - n;
        const D2 e1 = e2;
        e2 = Sub(p[i2], p[Next(i, n)]);
        if (Dot(e1, e1) == 0) return false;
        if (Cross(e1, e2) * s < 0) return false;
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
    xFlips += lastX != firstX;
    yFlips += lastY != firstY;
    return xFlips <= 2 && yFlips <= 2;
}

bool IsConvex(const Polygon& p) {
    return p.size() >= 3 && IsConvexWithArea(p, SignedAreaD(p));
}

bool Contains(const Polygon& p, Vec2 point) {
    const size_t n = p.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = p[i], b = p[j];
        if ((a.y > point.y) != (b.y > point.y)) {
            const double x = a.x + (double(point.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

namespace {

// Clean's one pass, over points (`out` a Polygon) or over their indices (`out` a list of ints).
template <class Kept>
void CleanRing(const Polygon& p, float weld, Kept& out) {
    out.clear();
    auto at = [&](auto k) -> Vec2 {
        if constexpr (std::is_same_v<Kept, Polygon>)
            return k;
        else
            return p[size_t(k)];
    };
    const double weld2 = double(weld) * weld;
    // Collinear means off the neighbours' line by a small part of the weld, so a finely
    // tessellated curve keeps its points.
    const double collinear = 0.05 * double(weld);
    // Should `mid` go, between its neighbours `a` and `b`? A point whose neighbours meet is the
    // tip of a zero-width spike.
    const double collinear2 = collinear * collinear;
    auto flat = [&](Vec2 a, Vec2 mid, Vec2 b) {
        const double chord2 = Dist2(a, b);
        const double o = Orient(a, b, mid);
        return chord2 <= weld2 || o * o <= collinear2 * chord2;
    };
    // One pass keeps the kept points as a stack, then the seam where the ring closes is mended.
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 v = p[i];
        if (!Finite(v)) continue;
        if (!out.empty() && Dist2(at(out.back()), v) <= weld2) continue;
        bool popped = false;
        while (out.size() >= 2 && flat(at(out[out.size() - 2]), at(out.back()), v)) {
            out.pop_back();
            popped = true;
        }
        // Only a new last point can be welded to v: the one before was tested just above.
        if (popped && Dist2(at(out.back()), v) <= weld2) continue;
        if constexpr (std::is_same_v<Kept, Polygon>)
            out.push_back(v);
        else
            out.push_back(int(i));
    }
    size_t first = 0;
    for (bool changed = true; changed && out.size() - first >= 3;) {
        changed = false;
        const size_t last = out.size() - 1;
        if (Dist2(at(out[last]), at(out[first])) <= weld2 ||
            flat(at(out[last - 1]), at(out[last]), at(out[first]))) {
            out.pop_back();
            changed = true;
        } else if (flat(at(out[last]), at(out[first]), at(out[first + 1]))) {
            ++first;
            changed = true;
        }
    }
    if (out.size() - first < 3) {
        out.clear();
        return;
    }
    if (first > 0) out.erase(out.begin(), out.begin() + std::ptrdiff_t(first));
}

}  // namespace

void Clean(const Polygon& p, float weld, Polygon& out) {
    CleanRing(p, weld, out);
}

void CleanIndices(const Polygon& p, float weld, std::vector<int>& kept) {
    CleanRing(p, weld, kept);
}

Polygon Clean(const Polygon& p, float weld) {
    Polygon out;
    out.reserve(p.size());
    Clean(p, weld, out);
    return out;
}

bool IsPhysicsSafe(const Polygon& p, int maxVertices) {
    const int n = int(p.size());
    if (n < 3 || n > std::min(maxVertices, kMaxPolygonVertices)) return false;
    for (Vec2 v : p)
        if (!Finite(v)) return false;
    // The points in double once: every difference below is the one Sub works out.
    double x[kMaxPolygonVertices], y[kMaxPolygonVertices];
    for (int i = 0; i < n; ++i) x[i] = p[i].x, y[i] = p[i].y;
    auto cross = [&](int o, int a, int b) {
        return Cross({x[a] - x[o], y[a] - y[o]}, {x[b] - x[o], y[b] - y[o]});
    };
    const double weld = 0.5 * double(kLinearSlop);
    // Some pair is closer than the weld exactly when the closest is: one test, no branch a pair.
    double closest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const D2 d{x[i] - x[j], y[i] - y[j]};
            closest = std::min(closest, Dot(d, d));
        }
    if (closest < weld * weld * 1.0001) return false;
    for (int i = 0; i < n; ++i)
        if (cross(i, Next(i, n), Next(Next(i, n), n)) <= 0) return false;
    // The physics refuses a piece thinner than the slop across any edge: keep the two checks alike,
    // or cuts leave pieces with fixtures missing.
    // Any order finds the same farthest point; from the far side the first few settle it.
    for (int i = 0; i < n; ++i) {
        const int b = Next(i, n);
        const D2 ab{x[b] - x[i], y[b] - y[i]};
        const double length = std::sqrt(Dot(ab, ab));
        // The welds are apart, so the edge has a length and the first point is always looked at.
        int j = Wrap(i + n / 2, n);
        double farthest = std::max(0.0, std::abs(cross(i, b, j)));
        for (int k = 1; k < n && farthest / length < double(kLinearSlop); ++k) {
            j = Next(j, n);
            farthest = std::max(farthest, std::abs(cross(i, b, j)));
        }
        if (farthest / length < double(kLinearSlop)) return false;
    }
    const double area = SignedAreaD(p);
    return IsConvexWithArea(p, area) && area >= double(kMinFixtureArea);
}

}  // namespace engine::geometry
