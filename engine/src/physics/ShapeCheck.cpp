#include "engine/physics/ShapeCheck.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// A little stricter than Box2D's own weld (half the slop) so that its hull equals ours.
constexpr float kWeld = b2_linearSlop;
constexpr float kMinThickness = b2_linearSlop;

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

bool Fail(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

// Working lists reused from call to call: every new fixture goes through here.
struct Scratch {
    std::vector<Vec2> kept, sorted, hull;
    std::vector<int> order;
};
Scratch& ScratchLists() {
    thread_local Scratch s;
    return s;
}

// Monotone chain into `h`; collinear points are dropped.
void Hull(const std::vector<Vec2>& points, std::vector<Vec2>& p, std::vector<Vec2>& h) {
    p.assign(points.begin(), points.end());
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    h.resize(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
}

// Replays b2PolygonShape::Set (weld, gift-wrapping hull, edge lengths, centroid area) with the same
// float operations, answering false where Box2D would assert. Our own hull above is computed another
// way, and on nearly collinear points the two can disagree; this is the last word before Box2D.
// `wrapped` gets Set's own hull, in its order from its first point: what the fixture is filled with.
bool Box2DAccepts(const std::vector<Vec2>& points, std::vector<Vec2>& wrapped) {
    const int count = static_cast<int>(points.size());
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    // Set would weld points closer than half the slop; ours are a whole weld apart already (the
    // same squared distance, worked out the same way), so it keeps them all.
    b2Vec2 ps[b2_maxPolygonVertices];
    const int n = count;
    for (int i = 0; i < count; ++i) ps[i].Set(points[i].x, points[i].y);
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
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
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    float area = 0.0f;
    b2Vec2 s = vs[0];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e1 = vs[i] - s;
        b2Vec2 e2 = i + 1 < m ? vs[i + 1] - s : vs[0] - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area > b2_epsilon;
}

}  // namespace

std::optional<std::vector<Vec2>> SafeConvexPolygon(const std::vector<Vec2>& points, std::string* reason) {
    std::vector<Vec2> hull;
    if (!SafeConvexPolygon(points, hull, reason)) return std::nullopt;
    return hull;
}

bool SafeConvexPolygon(const std::vector<Vec2>& points, std::vector<Vec2>& wrapped, std::string* reason) {
    Scratch& scratch = ScratchLists();
    std::vector<Vec2>& kept = scratch.kept;
    kept.clear();
    for (Vec2 v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            Fail(reason, "a point is not a finite number");
            return false;
        }
        bool welded = std::any_of(kept.begin(), kept.end(),
                                  [&](Vec2 k) { return (k - v).SqrLength() < kWeld * kWeld; });
        if (!welded) kept.push_back(v);
    }
    if (kept.size() < 3) {
        Fail(reason, "fewer than 3 distinct points");
        return false;
    }
    std::vector<Vec2>& hull = scratch.hull;
    Hull(kept, scratch.sorted, hull);
    if (hull.size() < 3) {
        Fail(reason, "the points are collinear");
        return false;
    }
    if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        Fail(reason, "more than 8 vertices");
        return false;
    }
    // Distances to an edge's line are crosses over its length: one length per edge, and the
    // farthest cross divided once (division keeps the order, so the figures are the same).
    float length[b2_maxPolygonVertices];
    const std::size_t m = hull.size();
    for (std::size_t i = 0; i < m; ++i) {
        const Vec2 a = hull[i], e = hull[Wrap(i + 1, m)] - a;
        if (e.SqrLength() < kWeld * kWeld) {
            Fail(reason, "an edge is shorter than the weld distance");
            return false;
        }
        length[i] = e.Length();
        // Any order finds the same farthest point; from the far side the first few settle it.
        float farthest = 0;
        for (std::size_t k = 0; k < m && farthest / length[i] < kMinThickness; ++k)
            farthest = std::max(farthest, Vec2::Cross(e, hull[Wrap(i + m / 2 + k, m)] - a));
        if (farthest / length[i] < kMinThickness) {
            Fail(reason, "a sliver thinner than the solver's slop");
            return false;
        }
    }
    // A point well inside the hull means the outline was not convex: Box2D would quietly fill it in.
    // A corner of the hull lies on its own edge. The corners' places, in the outline's order, are
    // kept for the walk below.
    std::vector<int>& order = scratch.order;
    order.clear();
    for (Vec2 p : kept) {
        if (auto it = std::find(hull.begin(), hull.end(), p); it != hull.end()) {
            order.push_back(static_cast<int>(it - hull.begin()));
            continue;
        }
        bool onHull = false;
        for (std::size_t i = 0; i < m && !onHull; ++i)
            onHull = Vec2::Cross(hull[Wrap(i + 1, m)] - hull[i], p - hull[i]) / length[i] <= kWeld;
        if (!onHull) {
            Fail(reason, "the outline is not convex");
            return false;
        }
    }
    // The outline must walk round the hull in order (either way); a bow tie has the same hull.
    const int corners = static_cast<int>(m);
    auto walks = [&](int stepSign) {
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            if (int(Wrap(std::size_t(order[i] + stepSign + corners), std::size_t(corners))) != order[i + 1])
                return false;
        return true;
    };
    if (static_cast<int>(order.size()) != corners || !(walks(1) || walks(-1))) {
        Fail(reason, "the outline crosses itself");
        return false;
    }
    if (!Box2DAccepts(hull, wrapped)) {
        Fail(reason, "the physics engine would refuse its hull");
        return false;
    }
    return true;
}

bool SafeCircleRadius(float radius) {
    return std::isfinite(radius) && radius > b2_linearSlop;
}

}  // namespace engine
