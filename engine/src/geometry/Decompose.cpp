// One triangulation of an outline shared by its mesh (the triangles) and its physics (the
// triangles merged into convex parts).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Predicates.hpp"
#include "engine/geometry/Polygon.hpp"

namespace engine::geometry {

using namespace detail;

namespace {

// Greedy merging across diagonals while the union stays convex and small enough: each diagonal
// is looked at once, so every part ends with no diagonal it could drop (at most four times the
// fewest parts possible). `p` is counter-clockwise.
std::vector<ConvexPart> MergeTriangles(const Polygon& p, const std::vector<std::array<int, 3>>& tris,
                                       int maxVertices) {
    const int t = int(tris.size());
    const int n = int(p.size());
    // Triangles sharing an edge: every edge sorted by its end points (lower, then upper, then
    // triangle), so pairs are diagonals. Bucketed by the lower end, each bucket a point's few edges.
    struct Edge {
        std::int64_t key;
        int tri;
    };
    // Working lists kept from call to call: every piece of every cut is merged here.
    struct Scratch {
        std::vector<int> start, fill, parent;
        std::vector<Edge> edges;
        std::vector<ConvexPart> polys;
    };
    thread_local Scratch scratch;
    std::vector<int>& start = scratch.start;
    start.assign(static_cast<size_t>(n) + 1, 0);
    for (const auto& tri : tris)
        for (int e = 0; e < 3; ++e) ++start[std::min(tri[e], tri[(e + 1) % 3]) + 1];
    for (int i = 0; i < n; ++i) start[i + 1] += start[i];
    std::vector<Edge>& edges = scratch.edges;
    edges.resize(size_t(t) * 3);
    std::vector<int>& fill = scratch.fill;
    fill.assign(start.begin(), start.end() - 1);
    for (int k = 0; k < t; ++k)
        for (int e = 0; e < 3; ++e) {
            const int u = tris[k][e], v = tris[k][(e + 1) % 3];
            edges[fill[std::min(u, v)]++] = {std::int64_t(std::min(u, v)) * n + std::max(u, v), k};
        }
    auto less = [](const Edge& a, const Edge& b) {
        return a.key < b.key || (a.key == b.key && a.tri < b.tri);
    };
    for (int i = 0; i < n; ++i) std::sort(edges.begin() + start[i], edges.begin() + start[i + 1], less);

    std::vector<ConvexPart>& polys = scratch.polys;
    polys.resize(static_cast<size_t>(t));
    std::vector<int>& parent = scratch.parent;
    parent.resize(static_cast<size_t>(t));
    for (int k = 0; k < t; ++k) {
        polys[k].size = 3;
        polys[k].points = {tris[k][0], tris[k][1], tris[k][2]};
        parent[k] = k;
    }
    auto find = [&](int k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    // A left turn or a straight on passes whatever the tolerance: the root is for the rest.
    auto convexAt = [&](int before, int at, int after) {
        const D2 e1 = Sub(p[at], p[before]), e2 = Sub(p[after], p[at]);
        const double turn = Cross(e1, e2);
        return turn >= 0 || turn >= -1e-9 * std::sqrt(Dot(e1, e1) * Dot(e2, e2));
    };
    ConvexPart merged;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        if (edges[e].key != edges[e + 1].key) continue;
        const int a = find(edges[e].tri), b = find(edges[e + 1].tri);
        if (a == b) continue;
        const ConvexPart& pa = polys[a];
        const ConvexPart& pb = polys[b];
        if (pa.size + pb.size - 2 > maxVertices) continue;
        const int u = int(edges[e].key / n), v = int(edges[e].key % n);
        // Find the directed shared edge x->y in `pa`; `pb` then holds y->x.
        int ia = -1;
        for (int k = 0; k < pa.size; ++k) {
            const int x = pa.points[k], y = pa.points[Wrap(k + 1, pa.size)];
            if ((x == u && y == v) || (x == v && y == u)) ia = k;
        }
        if (ia < 0) continue;
        const int x = pa.points[ia], y = pa.points[Wrap(ia + 1, pa.size)];
        int ib = -1;
        for (int k = 0; k < pb.size; ++k)
            if (pb.points[k] == y && pb.points[Wrap(k + 1, pb.size)] == x) ib = k;
        if (ib < 0) continue;
        merged.size = 0;
        for (int k = 0; k < pa.size; ++k)
            merged.points[merged.size++] = pa.points[Wrap(ia + 1 + k, pa.size)];  // y .. x
        for (int k = 2; k < pb.size; ++k)
            merged.points[merged.size++] = pb.points[Wrap(ib + k, pb.size)];  // after x .. before y
        const int m = merged.size;
        const auto& mi = merged.points;
        // Only the corners at x and y change.
        const int ix = pa.size - 1;
        if (!convexAt(mi[Wrap(ix + m - 1, m)], mi[ix], mi[Wrap(ix + 1, m)])) continue;
        if (!convexAt(mi[m - 1], mi[0], mi[1])) continue;
        polys[a] = merged;
        polys[b].size = 0;
        parent[b] = a;
    }
    std::vector<ConvexPart> parts;
    parts.reserve(size_t(t));
    for (int k = 0; k < t; ++k)
        if (parent[k] == k) parts.push_back(polys[k]);
    return parts;
}

}  // namespace

Polygon ConvexPart::PointsOf(const Polygon& outline) const {
    Polygon out;
    out.reserve(size_t(size));
    for (int i = 0; i < size; ++i) out.push_back(outline[points[i]]);
    return out;
}

Decomposition Decompose(const Polygon& outline, int maxVertices) {
    Decomposition d;
    maxVertices = std::clamp(maxVertices, 3, kMaxPolygonVertices);
    // Kept from call to call: every piece of every cut is decomposed here.
    thread_local std::vector<int> ring;
    thread_local Polygon p;
    CleanIndices(outline, kLinearSlop, ring);
    if (ring.size() > size_t(kThinAbove)) ThinIndices(outline, kLinearSlop, ring);
    if (ring.size() < 3) return d;
    p.resize(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) p[i] = outline[ring[i]];
    double area = SignedAreaD(p);
    if (area < 0) {
        std::reverse(p.begin(), p.end());
        std::reverse(ring.begin(), ring.end());
        area = SignedAreaD(p);
    }
    // The cleaned ring's points are all finite.
    d.triangles = TriangulateWithArea(p, area);
    if (IsConvexWithArea(p, area)) {
        // A convex ring needs no merging: fans of up to `maxVertices` points round point 0 are
        // convex too, and as few as can be.
        const int n = int(p.size());
        for (int start = 1; start < n - 1;) {
            const int end = std::min(start + maxVertices - 2, n - 1);
            ConvexPart part;
            part.points[part.size++] = 0;
            for (int i = start; i <= end; ++i) part.points[part.size++] = i;
            d.parts.push_back(part);
            start = end;
        }
    } else {
        d.parts = MergeTriangles(p, d.triangles, maxVertices);
    }
    for (auto& t : d.triangles)
        for (int& i : t) i = ring[i];
    for (auto& part : d.parts)
        for (int i = 0; i < part.size; ++i) part.points[i] = ring[part.points[i]];
    return d;
}

std::vector<Polygon> DecomposeConvex(const Polygon& input, int maxVertices) {
    std::vector<Polygon> out;
    const Decomposition d = Decompose(input, maxVertices);
    maxVertices = std::clamp(maxVertices, 3, kMaxPolygonVertices);
    Polygon piece;
    for (const ConvexPart& part : d.parts) {
        Clean(part.PointsOf(input), kLinearSlop, piece);
        if (IsPhysicsSafe(piece, maxVertices)) out.push_back(piece);
    }
    return out;
}

}  // namespace engine::geometry
