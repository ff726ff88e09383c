#include "engine/slicing/LinearSplit.hpp"

#include <algorithm>
#include <cmath>

#include "engine/slicing/PieceCleanup.hpp"
#include "engine/slicing/SegmentBounds.hpp"

namespace engine::slicing {

using geometry::Polygon;

namespace {

// A point of the outline's ring with the split line's frame: `side` of the line (-1, 0, +1)
// and `t`, the position along ab (0 at a, 1 at b).
struct RingPoint {
    Vec2 pos;
    double t;
    int side;
};

// Per-split working memory, kept between calls so a cut allocates only its pieces.
struct Scratch {
    std::vector<RingPoint> base, ring;
    std::vector<double> dist;   // signed distance of each outline point from the line
    std::vector<int> online;    // ring indices on the line, sorted by t
    std::vector<int> rank;      // ring index -> place in `online`, -1 off the line
    std::vector<char> boundary; // interval k (online[k]..online[k+1]) runs along an edge
    std::vector<int> chordPrev, chordNext;  // ring index -> chord partner toward lower / higher t
    std::vector<char> usedRing, usedPrev, usedNext;
    std::vector<int> face;
};

// Crossing-number test on the split ring (points on the line sit exactly where chords start).
bool RingContains(const std::vector<RingPoint>& ring, double px, double py) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double ax = ring[i].pos.x, ay = ring[i].pos.y, bx = ring[j].pos.x, by = ring[j].pos.y;
        if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) inside = !inside;
    }
    return inside;
}

double TwiceArea(const std::vector<RingPoint>& ring, const std::vector<int>& face) {
    double twice = 0;
    const Vec2 o = ring[face[0]].pos;
    for (size_t i = 1; i + 1 < face.size(); ++i) {
        const Vec2 p = ring[face[i]].pos, q = ring[face[i + 1]].pos;
        twice += (double(p.x) - o.x) * (double(q.y) - o.y) - (double(p.y) - o.y) * (double(q.x) - o.x);
    }
    return twice;
}

}  // namespace

std::vector<Polygon> SplitAlongSegment(const Polygon& outline, Vec2 a, Vec2 b) {
    std::vector<Polygon> pieces;
    const size_t n = outline.size();
    if (n < 3) return pieces;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return pieces;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return pieces;
    const geometry::Bounds box = geometry::BoundsOf(outline);
    if (!std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
        !std::isfinite(box.max.y) || !SegmentOverlapsBounds(a, b, box))
        return pieces;

    // Points this close to the line are on it. Above float rounding at the outline's size and
    // place, so points snapped onto the line and cut points agree on where the line is.
    const double extent = std::max(double(box.max.x) - box.min.x, double(box.max.y) - box.min.y);
    const double reach = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x),
                                   std::fabs(box.max.y)});
    const double eps = std::max(1e-5 * extent, 1e-6 * reach);
    const double len = std::sqrt(len2);

    static thread_local Scratch s;
    const bool ccw = geometry::SignedArea(outline) >= 0;
    auto vertex = [&](size_t i) { return outline[ccw ? i : n - 1 - i]; };
    auto onLine = [&](double t) {
        return Vec2{float(a.x + dx * t), float(a.y + dy * t)};
    };

    // Side and place of every point; points on the line are snapped onto it.
    s.base.clear();
    s.dist.clear();
    bool above = false, below = false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = vertex(i);
        const double rx = double(p.x) - a.x, ry = double(p.y) - a.y;
        const double d = (dx * ry - dy * rx) / len;
        const double t = (dx * rx + dy * ry) / len2;
        const int side = d > eps ? 1 : (d < -eps ? -1 : 0);
        above |= side > 0;
        below |= side < 0;
        s.base.push_back({side == 0 ? onLine(t) : p, t, side});
        s.dist.push_back(d);
    }
    if (!above || !below) return pieces;  // touches at most
    if (geometry::Contains(outline, a) || geometry::Contains(outline, b)) return pieces;

    // Add the points where edges cross from one side to the other.
    s.ring.clear();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const RingPoint& p = s.base[i];
        const RingPoint& q = s.base[j];
        s.ring.push_back(p);
        if (p.side * q.side < 0) {
            const double t = p.t + (q.t - p.t) * (s.dist[i] / (s.dist[i] - s.dist[j]));
            s.ring.push_back({onLine(t), t, 0});
        }
    }
    const int m = int(s.ring.size());

    // Points on the line in order along it.
    s.online.clear();
    for (int i = 0; i < m; ++i)
        if (s.ring[i].side == 0) s.online.push_back(i);
    std::sort(s.online.begin(), s.online.end(), [&](int i, int j) {
        return s.ring[i].t < s.ring[j].t || (s.ring[i].t == s.ring[j].t && i < j);
    });
    const int k = int(s.online.size());
    s.rank.assign(size_t(m), -1);
    for (int r = 0; r < k; ++r) s.rank[s.online[r]] = r;
    s.boundary.assign(size_t(std::max(k, 1)), 0);
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        const int ri = s.rank[i], rj = s.rank[j];
        if (ri >= 0 && rj >= 0 && std::abs(ri - rj) == 1) s.boundary[std::min(ri, rj)] = 1;
    }

    // Chords: stretches of the line between neighbouring points that run through the inside.
    // With a and b outside, every such stretch lies within the segment.
    s.chordPrev.assign(size_t(m), -1);
    s.chordNext.assign(size_t(m), -1);
    int chords = 0;
    for (int r = 0; r + 1 < k; ++r) {
        const RingPoint& p = s.ring[s.online[r]];
        const RingPoint& q = s.ring[s.online[r + 1]];
        if (s.boundary[r] || !(q.t > p.t) || p.pos == q.pos) continue;
        const double mid = 0.5 * (p.t + q.t);
        if (!(mid > 0 && mid < 1)) continue;
        if (!RingContains(s.ring, a.x + dx * mid, a.y + dy * mid)) continue;
        s.chordNext[s.online[r]] = s.online[r + 1];
        s.chordPrev[s.online[r + 1]] = s.online[r];
        ++chords;
    }
    if (chords == 0) return pieces;

    // Walk the faces of ring plus chords, each with its inside on the left: at every point
    // take the leftmost way on.
    s.usedRing.assign(size_t(m), 0);
    s.usedPrev.assign(size_t(m), 0);
    s.usedNext.assign(size_t(m), 0);
    enum Kind { kRing, kPrev, kNext };
    double total = 0;
    const int maxSteps = m + 2 * chords + 1;
    for (int start = 0; start < m; ++start) {
        if (s.usedRing[start]) continue;
        s.face.clear();
        s.usedRing[start] = 1;
        int from = start, to = (start + 1) % m, steps = 0;
        Kind came = kRing;
        bool closed = false;
        while (steps++ < maxSteps) {
            s.face.push_back(to);
            const Vec2 at = s.ring[to].pos;
            const double inx = double(at.x) - s.ring[from].pos.x, iny = double(at.y) - s.ring[from].pos.y;
            int bestTo = (to + 1) % m;
            Kind best = kRing;
            if (s.chordPrev[to] >= 0 || s.chordNext[to] >= 0) {
                auto angle = [&](int c) {
                    const double ox = double(s.ring[c].pos.x) - at.x, oy = double(s.ring[c].pos.y) - at.y;
                    return std::atan2(inx * oy - iny * ox, inx * ox + iny * oy);
                };
                double bestAngle = angle(bestTo);
                // Never straight back along the chord we came by.
                if (s.chordPrev[to] >= 0 && !(came == kNext && s.chordPrev[to] == from)) {
                    const double g = angle(s.chordPrev[to]);
                    if (g > bestAngle) bestAngle = g, best = kPrev, bestTo = s.chordPrev[to];
                }
                if (s.chordNext[to] >= 0 && !(came == kPrev && s.chordNext[to] == from)) {
                    const double g = angle(s.chordNext[to]);
                    if (g > bestAngle) bestAngle = g, best = kNext, bestTo = s.chordNext[to];
                }
            }
            if (best == kRing && to == start) {
                closed = true;
                break;
            }
            char& used = best == kRing ? s.usedRing[to] : (best == kPrev ? s.usedPrev[to] : s.usedNext[to]);
            if (used) break;  // the ring is not simple: give up on this face
            used = 1;
            from = to;
            to = bestTo;
            came = best;
        }
        if (!closed || s.face.size() < 3) return {};
        const double twice = TwiceArea(s.ring, s.face);
        if (!(twice > 0)) return {};
        total += twice;
        Polygon piece;
        piece.reserve(s.face.size());
        for (int idx : s.face) piece.push_back(s.ring[idx].pos);
        pieces.push_back(std::move(piece));
    }
    // Every chord parts one face in two and the faces fill the outline; anything else means
    // the outline was not simple, and no cut beats a wrong one.
    for (int i = 0; i < m; ++i)
        if ((s.chordPrev[i] >= 0 && !s.usedPrev[i]) || (s.chordNext[i] >= 0 && !s.usedNext[i])) return {};
    const double outlineTwice = 2 * std::fabs(double(geometry::SignedArea(outline)));
    if (int(pieces.size()) != chords + 1 || std::fabs(total - outlineTwice) > 1e-4 * outlineTwice) return {};
    return pieces;
}

std::vector<Polygon> LinearSplit(const Polygon& outline, Vec2 a, Vec2 b) {
    std::vector<Polygon> pieces = CleanPieces(SplitAlongSegment(outline, a, b));
    if (pieces.size() < 2) pieces.clear();
    return pieces;
}

}  // namespace engine::slicing
