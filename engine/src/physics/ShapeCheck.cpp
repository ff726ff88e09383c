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
};
Scratch& ScratchLists() {
    thread_local Scratch s;
    return s;
}

// Monotone chain into `h`; collinear points are dropped.
void Hull(const std::vector<Vec2>& points, std::vector<Vec2>& p, std::vector<Vec2>& h) {
    p.assign(points.begin(), points.end());
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (h.size() < 2 * p.size()) h.resize(2 * p.size());
    Vec2* out = h.data();
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
        out[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(out[k - 2], out[k - 1], p[i - 1]) <= 0) --k;
        out[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
}

// Replays b2PolygonShape::Set (weld, gift-wrapping hull, edge lengths, centroid area) with the same
// float operations, answering false where Box2D would assert. Our own hull above is computed another
// way, and on nearly collinear points the two can disagree; this is the last word before Box2D.
// `wrapped` gets Set's own hull, in its order from its first point: what the fixture is filled with.
bool Box2DAccepts(const Vec2* points, int count, std::vector<Vec2>& wrapped) {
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
    // Set's wrap. `points` are our counter-clockwise hull, so from each corner the wrap should go to
    // the next one, q. It does when every other point lies strictly left of corner->q: once the wrap
    // reaches q, its cross with the candidate it holds is the negation of q's with that candidate
    // (the same two products subtracted the other way round), so below zero, and q is kept to the
    // end. That test is one cross a point without the wrap's chain of candidates; a corner that
    // fails it is wrapped as Set does, step for step. Differences from the corner are Set's own
    // subtractions, worked out once per corner.
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    float dx[b2_maxPolygonVertices], dy[b2_maxPolygonVertices];
    for (;;) {
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        const b2Vec2 at = ps[ih];
        for (int j = 0; j < n; ++j) {
            dx[j] = ps[j].x - at.x;
            dy[j] = ps[j].y - at.y;
        }
        const int q = Next(ih, n);
        const float qx = dx[q], qy = dy[q];
        // The corner's own cross and q's are exactly zero, so the rest are all left of corner->q
        // when n - 2 crosses are above zero.
        int left = 0;
        for (int j = 0; j < n; ++j) left += qx * dy[j] - qy * dx[j] > 0.0f;
        int ie = q;
        if (left != n - 2) {
            // Set's candidate starts at point 0, or at point 1 from corner 0; the corner itself never
            // wins (its difference is zero: no cross below zero, no longer reach).
            ie = ih == 0 ? 1 : 0;
            for (int j = ie + 1; j < n; ++j) {
                if (j == ih) continue;
                const b2Vec2 r(dx[ie], dy[ie]), v(dx[j], dy[j]);
                const float c = b2Cross(r, v);
                if (c < 0.0f) ie = j;
                if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
            }
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    b2Vec2 vs[b2_maxPolygonVertices];
    Vec2 out[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) {
        vs[i] = ps[hull[i]];
        out[i] = points[hull[i]];
    }
    wrapped.assign(out, out + m);
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = vs[Next(i, m)] - vs[i];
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
        bool welded = false;
        for (Vec2 k : kept)
            if ((k - v).SqrLength() < kWeld * kWeld) {
                welded = true;
                break;
            }
        if (!welded) kept.push_back(v);
    }
    if (kept.size() < 3) {
        Fail(reason, "fewer than 3 distinct points");
        return false;
    }
    std::vector<Vec2>& hullList = scratch.hull;
    Hull(kept, scratch.sorted, hullList);
    if (hullList.size() < 3) {
        Fail(reason, "the points are collinear");
        return false;
    }
    if (hullList.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        Fail(reason, "more than 8 vertices");
        return false;
    }
    const Vec2* hull = hullList.data();
    // Distances to an edge's line are crosses over its length: one length per edge, and the
    // farthest cross divided once (division keeps the order, so the figures are the same).
    float length[b2_maxPolygonVertices];
    const std::size_t m = hullList.size();
    for (std::size_t i = 0; i < m; ++i) {
        const Vec2 a = hull[i], e = hull[Next(i, m)] - a;
        if (e.SqrLength() < kWeld * kWeld) {
            Fail(reason, "an edge is shorter than the weld distance");
            return false;
        }
        length[i] = e.Length();
        // Any order finds the same farthest point; from the far side the first few settle it. The
        // edge has a length, so nothing is found before the first point is looked at.
        std::size_t j = Wrap(i + m / 2, m);
        float farthest = std::max(0.0f, Vec2::Cross(e, hull[j] - a));
        for (std::size_t k = 1; k < m && farthest / length[i] < kMinThickness; ++k) {
            j = Next(j, m);
            farthest = std::max(farthest, Vec2::Cross(e, hull[j] - a));
        }
        if (farthest / length[i] < kMinThickness) {
            Fail(reason, "a sliver thinner than the solver's slop");
            return false;
        }
    }
    // A point well inside the hull means the outline was not convex: Box2D would quietly fill it in.
    // A corner of the hull lies on its own edge. The corners' places, in the outline's order, are
    // kept for the walk below (each corner once: the corners are kept points, all apart).
    int order[b2_maxPolygonVertices];
    std::size_t corners = 0;
    for (Vec2 p : kept) {
        if (const Vec2* it = std::find(hull, hull + m, p); it != hull + m) {
            order[corners++] = static_cast<int>(it - hull);
            continue;
        }
        bool onHull = false;
        for (std::size_t i = 0; i < m && !onHull; ++i)
            onHull = Vec2::Cross(hull[Next(i, m)] - hull[i], p - hull[i]) / length[i] <= kWeld;
        if (!onHull) {
            Fail(reason, "the outline is not convex");
            return false;
        }
    }
    // The outline must walk round the hull in order (either way); a bow tie has the same hull.
    const int mi = static_cast<int>(m);
    auto walks = [&](int step) {
        for (std::size_t i = 0; i + 1 < corners; ++i) {
            const int at = order[i] + step;
            if ((at == mi ? 0 : at < 0 ? mi - 1 : at) != order[i + 1]) return false;
        }
        return true;
    };
    if (corners != m || !(walks(1) || walks(-1))) {
        Fail(reason, "the outline crosses itself");
        return false;
    }
    if (!Box2DAccepts(hull, static_cast<int>(m), wrapped)) {
        Fail(reason, "the physics engine would refuse its hull");
        return false;
    }
    return true;
}

bool SafeCircleRadius(float radius) {
    return std::isfinite(radius) && radius > b2_linearSlop;
}

}  // namespace engine
