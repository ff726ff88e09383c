#include "engine/slicing/LinearSplit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/slicing/PieceCleanup.hpp"
#include "engine/slicing/SegmentBounds.hpp"

namespace engine::slicing {

using geometry::Polygon;

namespace {

// The ring the faces are walked on is the outline's points counter-clockwise, with each crossing
// of the line placed after the first point of its edge. Only its points on the line matter to the
// walk; the stretches of points off the line between them are copied whole. A cut visits every
// point, so that pass is kept to one cheap test per point.

// A point of the ring on the line: an outline point snapped onto it, or where an edge crosses it.
struct Event {
    Vec2 pos;
    double t;     // place along ab: 0 at a, 1 at b
    int base;     // the outline point, or the first point of the crossing edge, counter-clockwise
    int stretch;  // ring points off the line after this one, before the next event
    bool crossing;
    int prev, next;                     // chord partner toward lower / higher t
    bool usedRing, usedPrev, usedNext;  // ways out of it the face walk has taken
};

// A neighbour of an event along the ring, as the inside test sees it.
struct RingPoint {
    Vec2 pos;
    double t;  // only for points on the line
    int side;  // of the line: -1, 0, +1
};

// Per-split working memory, kept between calls so a cut allocates only its pieces.
struct Scratch {
    std::vector<double> dist;   // each outline point's signed distance from the line, as stored,
                                // between two NaN that end every run of points on one side
    std::vector<Event> events;  // in ring order
    std::vector<int> online;    // events sorted by t
    std::vector<Polygon> faces;
    size_t faceCount = 0;
    Polygon piece;
};

// The split line and the outline in the ring's order.
struct Frame {
    const Polygon& outline;
    const double* dist;  // of ring point r at dist[r * step]
    std::ptrdiff_t step;
    bool ccw;
    int n;
    Vec2 a;
    double dx, dy, invLen2, eps;

    size_t Index(int base) const { return size_t(ccw ? base : n - 1 - base); }
    Vec2 Point(int base) const { return outline[Index(base)]; }
    int Side(double d) const { return d > eps ? 1 : (d < -eps ? -1 : 0); }
    double Place(Vec2 p) const {
        const double rx = double(p.x) - a.x, ry = double(p.y) - a.y;
        return (dx * rx + dy * ry) * invLen2;
    }
    Vec2 OnLine(double t) const { return Vec2{float(a.x + dx * t), float(a.y + dy * t)}; }
};

// Where `o` lies seen from `v`, by angle from the line's direction: 0 straight on (+t),
// 1 left of the line, 2 straight back (-t), 3 right of the line.
int Quadrant(const Event& v, const RingPoint& o) {
    if (o.side > 0) return 1;
    if (o.side < 0) return 3;
    return o.t > v.t ? 0 : 2;
}

double CrossFrom(Vec2 o, Vec2 p, Vec2 q) {
    return (double(p.x) - o.x) * (double(q.y) - o.y) - (double(p.y) - o.y) * (double(q.x) - o.x);
}

RingPoint OffLine(const Frame& f, int base) {
    return {f.Point(base), 0, f.Side(f.dist[base * f.step])};
}

RingPoint OnLine(const Event& e) {
    return {e.pos, e.t, 0};
}

// Is the inside of the ring just ahead of event `i`, along +t? The inside at a point of a
// counter-clockwise ring is the sweep from its outgoing edge, counter-clockwise, to its incoming
// edge reversed; ahead lies inside when that sweep passes angle 0. Points on the line carry their
// side exactly, so edges along it are told apart from edges leaving it.
bool InsideAhead(const Frame& f, const std::vector<Event>& events, int i) {
    const int k = int(events.size());
    const Event& v = events[size_t(i)];
    const Event& before = events[size_t((i + k - 1) % k)];
    const RingPoint w = v.stretch > 0 ? OffLine(f, (v.base + 1) % f.n) : OnLine(events[size_t((i + 1) % k)]);
    const RingPoint u =
        before.stretch > 0 ? OffLine(f, (before.base + before.stretch) % f.n) : OnLine(before);
    const int from = Quadrant(v, w), to = Quadrant(v, u);
    if (from == 0 || to == 0) return false;  // an edge runs along the line there
    if (from != to) return to < from;
    if (from == 2) return false;  // a spike of zero width
    return CrossFrom(v.pos, w.pos, u.pos) < 0;
}

// Appends `count` ring points off the line, from outline point `first` counter-clockwise on.
void AppendStretch(const Frame& f, int first, int count, Polygon& face) {
    while (count > 0) {
        const int run = std::min(count, f.n - first);
        if (f.ccw)
            face.insert(face.end(), f.outline.begin() + first, f.outline.begin() + first + run);
        else
            face.insert(face.end(), f.outline.rbegin() + first, f.outline.rbegin() + first + run);
        count -= run;
        first = 0;
    }
}

// Twice the signed area, summed from the first point as geometry::SignedArea sums it, so that
// the faces and the outline are measured alike.
double TwiceArea(const Polygon& face) {
    const Vec2 o = face[0];
    double twice = 0, px = double(face[1].x) - o.x, py = double(face[1].y) - o.y;
    for (size_t i = 2; i < face.size(); ++i) {
        const double qx = double(face[i].x) - o.x, qy = double(face[i].y) - o.y;
        twice += px * qy - py * qx;
        px = qx, py = qy;
    }
    return twice;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The events of the ring in its order, each with its stretch; false when the line does not
// reach both sides or a point is not finite.
bool FindEvents(const Frame& f, std::vector<Event>& events) {
    events.clear();
    // What the edge from ring point i to the next adds: i itself when it is on the line, then a
    // crossing when the edge goes from one side to the other.
    auto visit = [&](int i, int sp, double dp, int sq, double dq) {
        const Vec2 p = f.Point(i);
        if (sp == 0) {
            // A point that is not finite has no side either, so it always lands here.
            if (!Finite(p)) return false;
            const double t = f.Place(p);
            events.push_back({f.OnLine(t), t, i, 0, false, -1, -1, false, false, false});
        } else if (sp * sq < 0) {
            const double tp = f.Place(p), tq = f.Place(f.Point(i + 1 == f.n ? 0 : i + 1));
            const double t = tp + (tq - tp) * (dp / (dp - dq));
            events.push_back({f.OnLine(t), t, i, 0, true, -1, -1, false, false, false});
        }
        return true;
    };
    // Most points lie on the same side as the one before them, and add nothing: runs of them
    // are skipped with one test a point, up to the NaN past the last.
    const double* d = f.dist;
    const std::ptrdiff_t step = f.step;
    const double eps = f.eps, d0 = d[0];
    const int s0 = f.Side(d0);
    bool left = s0 > 0, right = s0 < 0;
    int sp = s0;
    for (int i = 0; i < f.n;) {
        // The last point of the run from i, and the edge out of it.
        const double* p = d + i * step;
        if (sp > 0)
            while (p[step] > eps) p += step;
        else if (sp < 0)
            while (p[step] < -eps) p += step;
        const int j = int((p - d) * step);
        const bool last = j + 1 == f.n;
        const double dq = last ? d0 : p[step];
        const int sq = last ? s0 : f.Side(dq);
        if (sp == 0 || sq != sp) {
            if (!visit(j, sp, *p, sq, dq)) return false;
            left |= sq > 0;
            right |= sq < 0;
        }
        i = j + 1, sp = sq;
    }
    if (!left || !right) return false;  // touches at most
    // Each event's stretch runs to the next one: an outline point on the line is the event
    // itself, a crossing comes after the first point of its edge.
    const int k = int(events.size());
    for (int e = 0; e < k; ++e) {
        const Event& next = events[size_t(e + 1 == k ? 0 : e + 1)];
        const int end = next.base + (next.crossing ? 1 : 0);
        events[size_t(e)].stretch = ((end - events[size_t(e)].base - 1) % f.n + f.n) % f.n;
    }
    return true;
}

// Walks one face of ring plus chords with its inside on the left, taking the leftmost way on at
// every event. It starts on the ring way out of event `start`, or, with `start` -1, at the outline's
// first point, which then lies off the line in the last event's stretch. False when the walk
// comes back on a way already taken: the ring is not simple.
bool WalkFace(const Frame& f, std::vector<Event>& events, int start, Polygon& face, int& chordSteps) {
    enum Way { kRing, kPrev, kNext };
    const int k = int(events.size());
    face.clear();
    int at;
    Vec2 from;
    // From the outline's first point, how many points of the last event's stretch reach it.
    int toFirst = 0;
    if (start < 0) {
        const Event& last = events[size_t(k - 1)];
        toFirst = f.n - last.base;
        const int rest = last.stretch - toFirst;
        AppendStretch(f, 1, rest, face);
        from = rest > 0 ? face.back() : f.Point(0);
        at = 0;
    } else {
        Event& e = events[size_t(start)];
        e.usedRing = true;
        AppendStretch(f, (e.base + 1) % f.n, e.stretch, face);
        from = e.stretch > 0 ? face.back() : e.pos;
        at = start + 1 == k ? 0 : start + 1;
    }
    face.push_back(events[size_t(at)].pos);
    Way came = kRing;
    int cameFrom = -1;
    for (;;) {
        Event& e = events[size_t(at)];
        const int ringNext = at + 1 == k ? 0 : at + 1;
        int bestTo = ringNext;
        Way best = kRing;
        if (e.prev >= 0 || e.next >= 0) {
            const Vec2 pos = e.pos;
            const double inx = double(pos.x) - from.x, iny = double(pos.y) - from.y;
            // Turn from the way in, as a pseudo-angle: ordered like the angle, without trigonometry.
            auto angle = [&](Vec2 c) {
                const double ox = double(c.x) - pos.x, oy = double(c.y) - pos.y;
                const double y = inx * oy - iny * ox, x = inx * ox + iny * oy;
                const double r = x / (std::fabs(x) + std::fabs(y));
                return y >= 0 ? 1 - r : r - 1;
            };
            double bestAngle =
                angle(e.stretch > 0 ? f.Point((e.base + 1) % f.n) : events[size_t(ringNext)].pos);
            // Never straight back along the chord we came by.
            if (e.prev >= 0 && !(came == kNext && e.prev == cameFrom)) {
                const double g = angle(events[size_t(e.prev)].pos);
                if (g > bestAngle) bestAngle = g, best = kPrev, bestTo = e.prev;
            }
            if (e.next >= 0 && !(came == kPrev && e.next == cameFrom)) {
                const double g = angle(events[size_t(e.next)].pos);
                if (g > bestAngle) bestAngle = g, best = kNext, bestTo = e.next;
            }
        }
        if (best == kRing && at == start) return true;
        bool& used = best == kRing ? e.usedRing : (best == kPrev ? e.usedPrev : e.usedNext);
        if (used) return false;
        used = true;
        if (best == kRing) {
            if (start < 0 && at == k - 1) {
                AppendStretch(f, (e.base + 1) % f.n, toFirst, face);
                return true;
            }
            AppendStretch(f, (e.base + 1) % f.n, e.stretch, face);
            from = e.stretch > 0 ? face.back() : e.pos;
        } else {
            ++chordSteps;
            from = e.pos;
        }
        face.push_back(events[size_t(bestTo)].pos);
        cameFrom = at;
        came = best;
        at = bestTo;
    }
}

// Fills s.faces with the faces of the cut; false when there is no cut.
bool SplitFaces(const Polygon& outline, Vec2 a, Vec2 b, Scratch& s) {
    s.faceCount = 0;
    const size_t n = outline.size();
    if (n < 3 || !Finite(a) || !Finite(b)) return false;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return false;
    const double invLen = 1 / std::sqrt(len2);

    // The one pass over every point: the outline's box, twice its area summed as TwiceArea does,
    // and each point's distance from the line (its side needs the box).
    constexpr float inf = std::numeric_limits<float>::infinity();
    float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    s.dist.resize(n + 2);
    s.dist.front() = s.dist.back() = std::numeric_limits<double>::quiet_NaN();
    double* dist = s.dist.data() + 1;
    const Vec2 o = outline[0];
    double twice = 0, px = 0, py = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 v = outline[i];
        minX = v.x < minX ? v.x : minX;
        minY = v.y < minY ? v.y : minY;
        maxX = maxX < v.x ? v.x : maxX;
        maxY = maxY < v.y ? v.y : maxY;
        const double rx = double(v.x) - a.x, ry = double(v.y) - a.y;
        dist[i] = (dx * ry - dy * rx) * invLen;
        const double qx = double(v.x) - o.x, qy = double(v.y) - o.y;
        if (i >= 2) twice += px * qy - py * qx;
        px = qx, py = qy;
    }
    const geometry::Bounds box{{minX, minY}, {maxX, maxY}};
    if (!Finite(box.min) || !Finite(box.max) || !SegmentOverlapsBounds(a, b, box)) return false;
    const double outlineArea = float(twice * 0.5);  // as geometry::SignedArea gives it

    // Points this close to the line are on it: well above float rounding at the outline's size
    // and place, so points snapped onto the line and cut points agree on where it is.
    const double extent = std::max(double(box.max.x) - box.min.x, double(box.max.y) - box.min.y);
    const double reach =
        std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.max.x), std::fabs(box.max.y)});
    const double eps = std::max(1e-5 * extent, 1e-6 * reach);
    const bool ccw = outlineArea >= 0;
    const Frame f{outline, ccw ? dist : dist + (n - 1), ccw ? 1 : -1, ccw, int(n), a, dx, dy, 1 / len2, eps};

    std::vector<Event>& events = s.events;
    if (!FindEvents(f, events)) return false;
    const int k = int(events.size());
    // One point on the line cuts nothing, and leaves nothing to walk.
    if (k < 2) return false;

    s.online.resize(size_t(k));
    for (int i = 0; i < k; ++i) s.online[size_t(i)] = i;
    std::sort(s.online.begin(), s.online.end(), [&](int i, int j) {
        return events[size_t(i)].t < events[size_t(j)].t ||
               (events[size_t(i)].t == events[size_t(j)].t && i < j);
    });
    // The line leaves the outline on both sides of any point inside it, so an end beyond every
    // crossing is outside; only otherwise is it worth a full test.
    if (events[size_t(s.online.front())].t <= 0 && geometry::Contains(outline, a)) return false;
    if (events[size_t(s.online.back())].t >= 1 && geometry::Contains(outline, b)) return false;

    // Chords: stretches of the line between neighbouring points that run through the inside.
    // With both ends outside, every such stretch lies within the segment.
    int chords = 0;
    for (int r = 0; r + 1 < k; ++r) {
        const int i = s.online[size_t(r)], j = s.online[size_t(r + 1)];
        Event& p = events[size_t(i)];
        Event& q = events[size_t(j)];
        if (!(q.t > p.t) || p.pos == q.pos) continue;
        const double mid = 0.5 * (p.t + q.t);
        if (!(mid > 0 && mid < 1) || !InsideAhead(f, events, i)) continue;
        p.next = j;
        q.prev = i;
        ++chords;
    }
    if (chords == 0) return false;

    // The faces in the order of the ring point each starts after: the outline's first point,
    // then the events whose ring way no face has taken yet.
    double total = 0;
    int chordSteps = 0;
    for (int start = events.front().base == 0 && !events.front().crossing ? 0 : -1; start < k; ++start) {
        if (start >= 0 && events[size_t(start)].usedRing) continue;
        if (s.faces.size() <= s.faceCount) s.faces.emplace_back();
        Polygon& face = s.faces[s.faceCount++];
        if (!WalkFace(f, events, start, face, chordSteps) || face.size() < 3) return false;
        const double twice = TwiceArea(face);
        if (!(twice > 0)) return false;
        total += twice;
    }
    // Every chord parts one face in two and the faces fill the outline; anything else means the
    // outline was not simple, and no cut beats a wrong one.
    if (chordSteps != 2 * chords) return false;
    const double outlineTwice = 2 * std::fabs(outlineArea);
    return int(s.faceCount) == chords + 1 && std::fabs(total - outlineTwice) <= 1e-4 * outlineTwice;
}

Scratch& ThreadScratch() {
    static thread_local Scratch s;
    return s;
}

}  // namespace

std::vector<Polygon> SplitAlongSegment(const Polygon& outline, Vec2 a, Vec2 b) {
    Scratch& s = ThreadScratch();
    if (!SplitFaces(outline, a, b, s)) return {};
    return std::vector<Polygon>(s.faces.begin(), s.faces.begin() + std::ptrdiff_t(s.faceCount));
}

std::vector<Polygon> LinearSplit(const Polygon& outline, Vec2 a, Vec2 b) {
    std::vector<Polygon> pieces;
    Scratch& s = ThreadScratch();
    if (!SplitFaces(outline, a, b, s)) return pieces;
    pieces.reserve(s.faceCount);
    for (size_t f = 0; f < s.faceCount; ++f)
        if (CleanPiece(s.faces[f], s.piece)) pieces.push_back(s.piece);
    if (pieces.size() < 2) pieces.clear();
    return pieces;
}

}  // namespace engine::slicing
