#include <algorithm>
#include <utility>

#include "Predicates.hpp"
#include "engine/geometry/Polygon.hpp"

namespace engine::geometry {

using namespace detail;

namespace {

// Squared distance from p to the closed segment ab.
double SegmentDist2(Vec2 p, Vec2 a, Vec2 b) {
    const D2 ab = Sub(b, a), ap = Sub(p, a);
    const double length2 = Dot(ab, ab);
    const double t = length2 > 0 ? std::clamp(Dot(ap, ab) / length2, 0.0, 1.0) : 0.0;
    const double dx = ap.x - t * ab.x, dy = ap.y - t * ab.y;
    return dx * dx + dy * dy;
}

}  // namespace

void ThinIndices(const Polygon& p, float tolerance, std::vector<int>& ring) {
    const size_t n = ring.size();
    if (n <= 3) return;
    // Kept from call to call: every long piece of a cut comes through here.
    thread_local std::vector<char> keep;
    thread_local std::vector<std::pair<size_t, size_t>> spans;
    thread_local std::vector<int> thinned;
    thread_local Polygon points;
    // Douglas-Peucker round the ring, from its first point and the point farthest from it.
    size_t far = 1;
    for (size_t i = 2; i < n; ++i)
        if (Dist2(p[ring[i]], p[ring[0]]) > Dist2(p[ring[far]], p[ring[0]])) far = i;
    keep.assign(n, 0);
    keep[0] = keep[far] = 1;
    spans.assign({{0, far}, {far, n}});
    const double limit = double(tolerance) * tolerance;
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const Vec2 pa = p[ring[a]], pb = p[ring[b % n]];
        size_t worst = 0;
        double worstDist2 = limit;
        for (size_t k = a + 1; k < b; ++k) {
            const double d2 = SegmentDist2(p[ring[k]], pa, pb);
            if (d2 > worstDist2) worstDist2 = d2, worst = k;
        }
        if (worst == 0) continue;
        keep[worst] = 1;
        spans.push_back({a, worst});
        spans.push_back({worst, b});
    }
    thinned.clear();
    points.clear();
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) {
            thinned.push_back(ring[i]);
            points.push_back(p[ring[i]]);
        }
    if (thinned.size() == n || thinned.size() < 3) return;
    // A thinning that folds the outline over itself (two parts of it closer than the tolerance)
    // keeps every point instead.
    if (!IsSimple(points)) return;
    ring.assign(thinned.begin(), thinned.end());
}

}  // namespace engine::geometry
