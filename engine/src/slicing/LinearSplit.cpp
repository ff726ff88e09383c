#include "engine/slicing/LinearSplit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/slicing/PieceCleanup.hpp"
#include "engine/slicing/SegmentBounds.hpp"

namespace engine::slicing {

using geometry::Polygon;

namespace {

// A point of the outline's ring in the split line's frame: `side` of the line (-1, 0, +1)
// and `t`, the place along ab (0 at a, 1 at b).
struct RingPoint {
    Vec2 pos;
    double t;
    double dist;  // signed distance from the line, before snapping
    int side;
};

// Chords leaving a ring point, and which ways out of it the face walk has taken.
struct Link {
    int prev = -1, next = -1;  // chord partner toward lower / higher t
    bool usedRing = false, usedPrev = false, usedNext = false;
};

// Per-split working memory, kept between calls so a cut allocates only its pieces.
struct Scratch {
    std::vector<RingPoint> base, ring;
    std::vector<int> online;     // ring indices on the line, sorted by t
    std::vector<Link> links;     // per ring point
    std::vector<Vec2> facePts;   // faces one after another
    std::vector<int> faceStart;  // where each face starts in facePts
    Polygon face, piece;
};

// Where `o` lies seen from `v`, by angle from the line's direction: 0 straight on (+t),
// 1 left of the line, 2 straight back (-t), 3 right of the line.
int Quadrant(const RingPoint& v, const RingPoint& o) {
    if (o.side > 0) return 1;
    if (o.side < 0) return 3;
    return o.t > v.t ? 0 : 2;
}

double CrossFrom(Vec2 o, Vec2 p, Vec2 q) {
    return (double(p.x) - o.x) * (double(q.y) - o.y) - (double(p.y) - o.y) * (double(q.x) - o.x);
}

// Is the inside of the ring just ahead of on-line point `i`, along +t? The inside at a point of
// a counter-clockwise ring is the sweep from its outgoing edge, counter-clockwise, to its
// incoming edge reversed; ahead lies inside when that sweep passes angle 0. Points on the line
// carry their side exactly, so edges along it are told apart from edges leaving it.
bool InsideAhead(const std::vector<RingPoint>& ring, int i) {
    const int m = int(ring.size());
    const RingPoint& v = ring[i];
    const RingPoint& w = ring[(i + 1) % m];
    const RingPoint& u = ring[(i + m - 1) % m];
    const int from = Quadrant(v, w), to = Quadrant(v, u);
    if (from == 0 || to == 0) return false;  // an edge runs along the line there
    if (from != to) return to < from;
    if (from == 2) return false;  // a spike of zero width
    return CrossFrom(v.pos, w.pos, u.pos) < 0;
}

double TwiceArea(const Scratch& s, size_t begin, size_t end) {
    double twice = 0;
    const Vec2 o = s.facePts[begin];
    for (size_t i = begin + 1; i + 1 < end; ++i) twice += CrossFrom(o, s.facePts[i], s.facePts[i + 1]);
    return twice;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Fills s.faceIdx / s.faceStart with the faces of the cut; false when there is no cut.
bool SplitFaces(const Polygon& outline, Vec2 a, Vec2 b, Scratch& s) {
    const size_t n = outline.size();
    if (n < 3 || !Finite(a) || !Finite(b)) return false;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return false;
    const geometry::Bounds box = geometry::BoundsOf(outline);
    if (!Finite(box.min) || !Finite(box.max) || !SegmentOverlapsBounds(a, b, box)) return false;

    // Points this close to the line are on it: well above float rounding at the outline's size
    // and place, so points snapped onto the line and cut points agree on where it is.
    const double extent = std::max(double(box.max.x) - box.min.x, double(box.max.y) - box.min.y);
    const double reach =
        std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x), std::fabs(box.max.y)});
    const double eps = std::max(1e-5 * extent, 1e-6 * reach);
    const double invLen = 1 / std::sqrt(len2), invLen2 = 1 / len2;
    auto onLine = [&](double t) { return Vec2{float(a.x + dx * t), float(a.y + dy * t)}; };

    // Side and place of every point, walking the ring counter-clockwise.
    const double outlineArea = geometry::SignedArea(outline);
    const bool ccw = outlineArea >= 0;
    s.base.clear();
    bool left = false, right = false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[ccw ? i : n - 1 - i];
        if (!Finite(p)) return false;  // NaN slips past the bounds, and would break the sort
        const double rx = double(p.x) - a.x, ry = double(p.y) - a.y;
        const double d = (dx * ry - dy * rx) * invLen;
        const double t = (dx * rx + dy * ry) * invLen2;
        const int side = d > eps ? 1 : (d < -eps ? -1 : 0);
        left |= side > 0;
        right |= side < 0;
        s.base.push_back({side == 0 ? onLine(t) : p, t, d, side});
    }
    if (!left || !right) return false;  // touches at most

    // Add the points where edges cross from one side to the other.
    s.ring.clear();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + 1 == n ? 0 : i + 1;
        const RingPoint& p = s.base[i];
        const RingPoint& q = s.base[j];
        s.ring.push_back(p);
        if (p.side * q.side < 0) {
            const double t = p.t + (q.t - p.t) * (p.dist / (p.dist - q.dist));
            s.ring.push_back({onLine(t), t, 0, 0});
        }
    }
    const int m = int(s.ring.size());

    s.online.clear();
    for (int i = 0; i < m; ++i)
        if (s.ring[i].side == 0) s.online.push_back(i);
    std::sort(s.online.begin(), s.online.end(), [&](int i, int j) {
        return s.ring[i].t < s.ring[j].t || (s.ring[i].t == s.ring[j].t && i < j);
    });
    const int k = int(s.online.size());
    // The line leaves the outline on both sides of any point inside it, so an end beyond every
    // crossing is outside; only otherwise is it worth a full test.
    if (k == 0) return false;
    if (s.ring[s.online.front()].t <= 0 && geometry::Contains(outline, a)) return false;
    if (s.ring[s.online.back()].t >= 1 && geometry::Contains(outline, b)) return false;

    // Chords: stretches of the line between neighbouring points that run through the inside.
    // With both ends outside, every such stretch lies within the segment.
    s.links.assign(size_t(m), Link{});
    int chords = 0;
    for (int r = 0; r + 1 < k; ++r) {
        const int i = s.online[r], j = s.online[r + 1];
        const RingPoint& p = s.ring[i];
        const RingPoint& q = s.ring[j];
        if (!(q.t > p.t) || p.pos == q.pos) continue;
        const double mid = 0.5 * (p.t + q.t);
        if (!(mid > 0 && mid < 1) || !InsideAhead(s.ring, i)) continue;
        s.links[i].next = j;
        s.links[j].prev = i;
        ++chords;
    }
    if (chords == 0) return false;

    // Walk the faces of ring plus chords, each with its inside on the left: at every point take
    // the leftmost way on.
    s.facePts.clear();
    s.faceStart.clear();
    enum Way { kRing, kPrev, kNext };
    double total = 0;
    int chordSteps = 0;
    const int maxSteps = m + 2 * chords + 1;
    for (int start = 0; start < m; ++start) {
        if (s.links[start].usedRing) continue;
        const size_t begin = s.facePts.size();
        s.faceStart.push_back(int(begin));
        s.links[start].usedRing = true;
        int from = start, to = start + 1 == m ? 0 : start + 1, steps = 0;
        Way came = kRing;
        bool closed = false;
        while (steps++ < maxSteps) {
            s.facePts.push_back(s.ring[to].pos);
            Link& link = s.links[to];
            int bestTo = to + 1 == m ? 0 : to + 1;
            Way best = kRing;
            if (link.prev >= 0 || link.next >= 0) {
                const Vec2 at = s.ring[to].pos;
                const double inx = double(at.x) - s.ring[from].pos.x, iny = double(at.y) - s.ring[from].pos.y;
                // Turn from the way in, as a pseudo-angle: ordered like the angle, without trigonometry.
                auto angle = [&](int c) {
                    const double ox = double(s.ring[c].pos.x) - at.x, oy = double(s.ring[c].pos.y) - at.y;
                    const double y = inx * oy - iny * ox, x = inx * ox + iny * oy;
                    const double r = x / (std::fabs(x) + std::fabs(y));
                    return y >= 0 ? 1 - r : r - 1;
                };
                double bestAngle = angle(bestTo);
                // Never straight back along the chord we came by.
                if (link.prev >= 0 && !(came == kNext && link.prev == from)) {
                    const double g = angle(link.prev);
                    if (g > bestAngle) bestAngle = g, best = kPrev, bestTo = link.prev;
                }
                if (link.next >= 0 && !(came == kPrev && link.next == from)) {
                    const double g = angle(link.next);
                    if (g > bestAngle) bestAngle = g, best = kNext, bestTo = link.next;
                }
            }
            if (best == kRing && to == start) {
                closed = true;
                break;
            }
            bool& used = best == kRing ? link.usedRing : (best == kPrev ? link.usedPrev : link.usedNext);
            if (used) break;  // the ring is not simple
            used = true;
            chordSteps += best != kRing;
            from = to;
            to = bestTo;
            came = best;
        }
        if (!closed || s.facePts.size() - begin < 3) return false;
        const double twice = TwiceArea(s, begin, s.facePts.size());
        if (!(twice > 0)) return false;
        total += twice;
    }
    s.faceStart.push_back(int(s.facePts.size()));
    // Every chord parts one face in two and the faces fill the outline; anything else means the
    // outline was not simple, and no cut beats a wrong one.
    if (chordSteps != 2 * chords) return false;
    const double outlineTwice = 2 * std::fabs(outlineArea);
    return int(s.faceStart.size()) - 1 == chords + 1 &&
           std::fabs(total - outlineTwice) <= 1e-4 * outlineTwice;
}

Scratch& ThreadScratch() {
    static thread_local Scratch s;
    return s;
}

void FacePolygon(const Scratch& s, size_t f, Polygon& out) {
    out.assign(s.facePts.begin() + s.faceStart[f], s.facePts.begin() + s.faceStart[f + 1]);
}

}  // namespace

std::vector<Polygon> SplitAlongSegment(const Polygon& outline, Vec2 a, Vec2 b) {
    std::vector<Polygon> pieces;
    Scratch& s = ThreadScratch();
    if (!SplitFaces(outline, a, b, s)) return pieces;
    pieces.resize(s.faceStart.size() - 1);
    for (size_t f = 0; f < pieces.size(); ++f) FacePolygon(s, f, pieces[f]);
    return pieces;
}

std::vector<Polygon> LinearSplit(const Polygon& outline, Vec2 a, Vec2 b) {
    std::vector<Polygon> pieces;
    Scratch& s = ThreadScratch();
    if (!SplitFaces(outline, a, b, s)) return pieces;
    const size_t faces = s.faceStart.size() - 1;
    pieces.reserve(faces);
    for (size_t f = 0; f < faces; ++f) {
        FacePolygon(s, f, s.face);
        if (CleanPiece(s.face, s.piece)) pieces.push_back(s.piece);
    }
    if (pieces.size() < 2) pieces.clear();
    return pieces;
}

}  // namespace engine::slicing
