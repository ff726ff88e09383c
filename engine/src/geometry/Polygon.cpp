#include "engine/geometry/Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

namespace engine::geometry {

static_assert(kLinearSlop == b2_linearSlop, "keep our slop in step with Box2D's");
static_assert(kMaxPolygonVertices == b2_maxPolygonVertices, "keep our vertex cap in step with Box2D's");

namespace {

// Predicates run in double: float inputs then give nearly exact crosses.
struct D2 {
    double x, y;
};
D2 Sub(Vec2 a, Vec2 b) {
    return {double(a.x) - b.x, double(a.y) - b.y};
}
double Cross(D2 a, D2 b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(D2 a, D2 b) {
    return a.x * b.x + a.y * b.y;
}
double Orient(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(Sub(b, a), Sub(c, a));
}
double Dist2(Vec2 a, Vec2 b) {
    return Dot(Sub(a, b), Sub(a, b));
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

double SignedAreaD(const Polygon& p) {
    const size_t n = p.size();
    if (n < 3) return 0;
    double twice = 0;
    for (size_t i = 1; i + 1 < n; ++i) twice += Cross(Sub(p[i], p[0]), Sub(p[i + 1], p[0]));
    return twice * 0.5;
}

// Is c on the closed segment ab, given that the three are collinear?
bool Between(Vec2 a, Vec2 b, Vec2 c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

int Sign(double v) {
    return (v > 0) - (v < 0);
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

// Inside or on the counter-clockwise triangle abc.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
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
    Polygon sorted = p;
    std::sort(sorted.begin(), sorted.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        // Neighbouring edges share one point; they may not fold back over each other.
        const Vec2 c = p[(i + 2) % n];
        if (Orient(a, b, c) == 0 && Dot(Sub(b, a), Sub(c, b)) < 0) return false;
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (SegmentsTouch(a, b, p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

bool IsConvex(const Polygon& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    const double area = SignedAreaD(p);
    if (area == 0 || !std::isfinite(area)) return false;
    const double s = area > 0 ? 1 : -1;
    // All left turns that wind more than once make a star, not a convex shape; winding once,
    // the edges' x and y directions each change sign at most twice.
    int xFlips = 0, yFlips = 0, lastX = 0, lastY = 0, firstX = 0, firstY = 0;
    for (size_t i = 0; i < n; ++i) {
        const D2 e1 = Sub(p[(i + 1) % n], p[i]), e2 = Sub(p[(i + 2) % n], p[(i + 1) % n]);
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

void Clean(const Polygon& p, float weld, Polygon& out) {
    out.clear();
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
    for (Vec2 v : p) {
        if (!Finite(v)) continue;
        if (!out.empty() && Dist2(out.back(), v) <= weld2) continue;
        while (out.size() >= 2 && flat(out[out.size() - 2], out.back(), v)) out.pop_back();
        if (!out.empty() && Dist2(out.back(), v) <= weld2) continue;
        out.push_back(v);
    }
    size_t first = 0;
    for (bool changed = true; changed && out.size() - first >= 3;) {
        changed = false;
        const size_t last = out.size() - 1;
        if (Dist2(out[last], out[first]) <= weld2 || flat(out[last - 1], out[last], out[first])) {
            out.pop_back();
            changed = true;
        } else if (flat(out[last], out[first], out[first + 1])) {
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

Polygon Clean(const Polygon& p, float weld) {
    Polygon out;
    out.reserve(p.size());
    Clean(p, weld, out);
    return out;
}

std::vector<std::array<int, 3>> Triangulate(const Polygon& p) {
    std::vector<std::array<int, 3>> tris;
    const int n = int(p.size());
    if (n < 3) return tris;
    for (Vec2 v : p)
        if (!Finite(v)) return tris;
    tris.reserve(size_t(n - 2));

    // Walk the ring counter-clockwise whatever the input's winding.
    const bool ccw = SignedAreaD(p) >= 0;
    std::vector<int> next(n), prev(n);
    for (int i = 0; i < n; ++i) {
        const int a = (i + 1) % n, b = (i + n - 1) % n;
        next[i] = ccw ? a : b;
        prev[i] = ccw ? b : a;
    }
    auto turn = [&](int i) { return Orient(p[prev[i]], p[i], p[next[i]]); };

    // Only reflex or flat corners can sit inside an ear, so only they are checked.
    std::vector<char> reflex(n);
    std::vector<int> reflexList;
    for (int i = 0; i < n; ++i) {
        reflex[i] = turn(i) <= 0;
        if (reflex[i]) reflexList.push_back(i);
    }
    std::vector<char> alive(n, 1);

    auto isEar = [&](int i) {
        const int a = prev[i], c = next[i];
        const Vec2 pa = p[a], pb = p[i], pc = p[c];
        if (Orient(pa, pb, pc) <= 0) return false;
        for (size_t k = 0; k < reflexList.size();) {
            const int r = reflexList[k];
            if (!alive[r] || !reflex[r]) {
                // No longer a candidate for any ear: drop it from the list for good.
                reflexList[k] = reflexList.back();
                reflexList.pop_back();
                continue;
            }
            ++k;
            if (r == a || r == i || r == c) continue;
            const Vec2 q = p[r];
            if (q == pa || q == pb || q == pc) continue;
            if (InTriangle(pa, pb, pc, q)) return false;
        }
        return true;
    };
    auto clip = [&](int i, bool emit) {
        const int a = prev[i], c = next[i];
        if (emit && Orient(p[a], p[i], p[c]) > 0) tris.push_back({a, i, c});
        alive[i] = 0;
        next[a] = c;
        prev[c] = a;
        for (int k : {a, c})
            if (reflex[k] && turn(k) > 0) reflex[k] = 0;
    };

    int count = n, i = 0, misses = 0;
    while (count > 3) {
        const double t = turn(i);
        if (t == 0 && Dot(Sub(p[i], p[prev[i]]), Sub(p[next[i]], p[i])) >= 0) {
            // A point on the straight line between its neighbours adds nothing.
            const int c = next[i];
            clip(i, false);
            --count;
            i = c;
            misses = 0;
        } else if (isEar(i)) {
            const int c = next[i];
            clip(i, true);
            --count;
            i = c;
            misses = 0;
        } else if (++misses > count) {
            // No clean ear (rounding, or a ring that is not simple): clip the sharpest convex
            // corner so the loop always ends.
            int best = i;
            double bestTurn = -std::numeric_limits<double>::infinity();
            int k = i;
            do {
                if (turn(k) > bestTurn) bestTurn = turn(k), best = k;
                k = next[k];
            } while (k != i);
            const int c = next[best];
            clip(best, true);
            --count;
            i = c;
            misses = 0;
        } else {
            i = next[i];
        }
    }
    if (Orient(p[prev[i]], p[i], p[next[i]]) > 0) tris.push_back({prev[i], i, next[i]});
    return tris;
}

bool IsPhysicsSafe(const Polygon& p, int maxVertices) {
    const int n = int(p.size());
    if (n < 3 || n > std::min(maxVertices, kMaxPolygonVertices)) return false;
    for (Vec2 v : p)
        if (!Finite(v)) return false;
    const double weld = 0.5 * double(kLinearSlop);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Dist2(p[i], p[j]) < weld * weld * 1.0001) return false;
    for (int i = 0; i < n; ++i)
        if (Orient(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
    // The physics refuses a piece thinner than the slop across any edge: keep the two checks alike,
    // or cuts leave pieces with fixtures missing.
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const double len = std::sqrt(Dist2(a, b));
        double thickness = 0;
        for (Vec2 q : p) thickness = std::max(thickness, std::abs(Orient(a, b, q)) / len);
        if (thickness < double(kLinearSlop)) return false;
    }
    return IsConvex(p) && SignedAreaD(p) >= double(kMinFixtureArea);
}

std::vector<Polygon> DecomposeConvex(const Polygon& input, int maxVertices) {
    std::vector<Polygon> out;
    maxVertices = std::clamp(maxVertices, 3, kMaxPolygonVertices);
    Polygon p = Clean(input, kLinearSlop);
    if (p.size() < 3) return out;
    MakeCounterClockwise(p);

    auto keep = [&](const Polygon& piece) {
        Polygon c = Clean(piece, kLinearSlop);
        if (IsPhysicsSafe(c, maxVertices)) out.push_back(std::move(c));
    };
    if (IsConvex(p)) {
        // A convex ring needs no ear clipping: fans of up to `maxVertices` points round
        // point 0 are convex too, and as few as can be.
        const int n = int(p.size());
        Polygon piece;
        for (int start = 1; start < n - 1;) {
            const int end = std::min(start + maxVertices - 2, n - 1);
            piece.assign(1, p[0]);
            piece.insert(piece.end(), p.begin() + start, p.begin() + end + 1);
            keep(piece);
            start = end;
        }
        return out;
    }

    const auto tris = Triangulate(p);
    const int t = int(tris.size());
    const int n = int(p.size());
    // Triangles sharing an edge: sort every edge by its end points, pairs are diagonals.
    struct Edge {
        std::int64_t key;
        int tri;
    };
    std::vector<Edge> edges;
    edges.reserve(size_t(t) * 3);
    for (int k = 0; k < t; ++k)
        for (int e = 0; e < 3; ++e) {
            const int u = tris[k][e], v = tris[k][(e + 1) % 3];
            edges.push_back({std::int64_t(std::min(u, v)) * n + std::max(u, v), k});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.key < b.key || (a.key == b.key && a.tri < b.tri);
    });

    // Greedy merge across diagonals while the union stays convex and small enough.
    struct Piece {
        int size = 0;
        std::array<int, kMaxPolygonVertices> idx{};
    };
    std::vector<Piece> polys(static_cast<size_t>(t));
    std::vector<int> parent(static_cast<size_t>(t));
    for (int k = 0; k < t; ++k) {
        polys[k].size = 3;
        polys[k].idx = {tris[k][0], tris[k][1], tris[k][2]};
        parent[k] = k;
    }
    auto find = [&](int k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    auto convexAt = [&](int before, int at, int after) {
        const D2 e1 = Sub(p[at], p[before]), e2 = Sub(p[after], p[at]);
        return Cross(e1, e2) >= -1e-9 * std::sqrt(Dot(e1, e1) * Dot(e2, e2));
    };
    Piece merged;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        if (edges[e].key != edges[e + 1].key) continue;
        const int a = find(edges[e].tri), b = find(edges[e + 1].tri);
        if (a == b) continue;
        const Piece& pa = polys[a];
        const Piece& pb = polys[b];
        if (pa.size + pb.size - 2 > maxVertices) continue;
        const int u = int(edges[e].key / n), v = int(edges[e].key % n);
        // Find the directed shared edge x->y in `pa`; `pb` then holds y->x.
        int ia = -1;
        for (int k = 0; k < pa.size; ++k) {
            const int x = pa.idx[k], y = pa.idx[(k + 1) % pa.size];
            if ((x == u && y == v) || (x == v && y == u)) ia = k;
        }
        if (ia < 0) continue;
        const int x = pa.idx[ia], y = pa.idx[(ia + 1) % pa.size];
        int ib = -1;
        for (int k = 0; k < pb.size; ++k)
            if (pb.idx[k] == y && pb.idx[(k + 1) % pb.size] == x) ib = k;
        if (ib < 0) continue;
        merged.size = 0;
        for (int k = 0; k < pa.size; ++k)
            merged.idx[merged.size++] = pa.idx[(ia + 1 + k) % pa.size];  // y .. x
        for (int k = 2; k < pb.size; ++k)
            merged.idx[merged.size++] = pb.idx[(ib + k) % pb.size];  // after x .. before y
        const int m = merged.size;
        const auto& mi = merged.idx;
        // Only the corners at x and y change.
        const int ix = pa.size - 1;
        if (!convexAt(mi[(ix + m - 1) % m], mi[ix], mi[(ix + 1) % m])) continue;
        if (!convexAt(mi[m - 1], mi[0], mi[1])) continue;
        polys[a] = merged;
        polys[b].size = 0;
        parent[b] = a;
    }
    Polygon piece;
    for (int k = 0; k < t; ++k) {
        if (parent[k] != k) continue;
        piece.clear();
        for (int j = 0; j < polys[k].size; ++j) piece.push_back(p[polys[k].idx[j]]);
        keep(piece);
    }
    return out;
}

}  // namespace engine::geometry
