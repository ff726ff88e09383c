// Triangulation of simple polygons. Small or nearly convex rings are ear-clipped (their triangles
// are the ones the game has always had); the rest are split into y-monotone faces by a sweep and
// each face triangulated in one pass: O(n log n) whatever the shape.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>

#include "Predicates.hpp"
#include "engine/geometry/Polygon.hpp"

namespace engine::geometry {

using namespace detail;

namespace {

using Triangles = std::vector<std::array<int, 3>>;

// Ear clipping tests every ear against the reflex corners, so it costs points × reflex corners;
// with a few reflex corners it is linear and faster than the sweep.
constexpr int kEarClipReflex = 16;

// Inside or on the counter-clockwise triangle abc.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

// `ring` lists the polygon's points counter-clockwise, as indices into p.
// Working lists of the clipper, kept from call to call: every piece of every cut comes through here.
struct EarClipScratch {
    std::vector<int> next, prev, reflexList;
    std::vector<char> reflex, alive;
};

Triangles EarClip(const Polygon& p, const std::vector<int>& ring) {
    Triangles tris;
    const int n = int(ring.size());
    tris.reserve(size_t(n - 2));
    thread_local EarClipScratch scratch;
    std::vector<int>& next = scratch.next;
    std::vector<int>& prev = scratch.prev;
    next.resize(size_t(n));
    prev.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        next[i] = Wrap(i + 1, n);
        prev[i] = Wrap(i + n - 1, n);
    }
    auto at = [&](int i) { return p[ring[i]]; };
    auto turn = [&](int i) { return Orient(at(prev[i]), at(i), at(next[i])); };

    // Only reflex or flat corners can sit inside an ear, so only they are checked.
    std::vector<char>& reflex = scratch.reflex;
    std::vector<int>& reflexList = scratch.reflexList;
    reflex.resize(size_t(n));
    reflexList.clear();
    for (int i = 0; i < n; ++i) {
        reflex[i] = turn(i) <= 0;
        if (reflex[i]) reflexList.push_back(i);
    }
    std::vector<char>& alive = scratch.alive;
    alive.assign(size_t(n), 1);

    auto isEar = [&](int i) {
        const int a = prev[i], c = next[i];
        const Vec2 pa = at(a), pb = at(i), pc = at(c);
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
            const Vec2 q = at(r);
            if (q == pa || q == pb || q == pc) continue;
            if (InTriangle(pa, pb, pc, q)) return false;
        }
        return true;
    };
    auto clip = [&](int i, bool withTriangle) {
        const int a = prev[i], c = next[i];
        if (withTriangle && Orient(at(a), at(i), at(c)) > 0) tris.push_back({ring[a], ring[i], ring[c]});
        alive[i] = 0;
        next[a] = c;
        prev[c] = a;
        for (int k : {a, c})
            if (reflex[k] && turn(k) > 0) reflex[k] = 0;
    };

    int count = n, i = 0, misses = 0;
    while (count > 3) {
        const double t = turn(i);
        if (t == 0 && Dot(Sub(at(i), at(prev[i])), Sub(at(next[i]), at(i))) >= 0) {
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
    if (Orient(at(prev[i]), at(i), at(next[i])) > 0) tris.push_back({ring[prev[i]], ring[i], ring[next[i]]});
    return tris;
}

// Sweep order: top to bottom, ties left to right.
bool Above(Vec2 a, Vec2 b) {
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

// A sweep from the top adds diagonals at split and merge corners, which cuts the ring into
// y-monotone faces; each face is then triangulated with a stack. `q` holds the ring's points
// counter-clockwise. Run answers false when the ring turns out not to be simple.
class MonotoneTriangulator {
  public:
    explicit MonotoneTriangulator(const Polygon& q) : q_(q), n_(int(q.size())) {}

    bool Run(Triangles& out) { return Partition() && TriangulateFaces(out); }

  private:
    // Regular corners: where the ring runs down, the inside is to their right; where it runs up,
    // to their left.
    enum Kind : std::uint8_t { kStart, kEnd, kSplit, kMerge, kRunsDown, kRunsUp };

    struct EdgeLess {
        const MonotoneTriangulator* t;
        bool operator()(int a, int b) const { return t->Less(a, b); }
    };
    using Status = std::set<int, EdgeLess>;
    // Stands for the point being placed (`query_`) among the edges.
    static constexpr int kQuery = -1;

    int Next(int i) const { return i + 1 == n_ ? 0 : i + 1; }
    int Prev(int i) const { return i == 0 ? n_ - 1 : i - 1; }

    // Edges in the sweep's status run from point e down to point e + 1. Is edge e left of v?
    bool LeftOf(int e, Vec2 v) const { return Orient(q_[e], q_[Next(e)], v) > 0; }
    bool Less(int a, int b) const {
        if (a == b) return false;
        if (a == kQuery) return !LeftOf(b, query_);
        if (b == kQuery) return LeftOf(a, query_);
        // Judged at the upper end of the edge that starts lower: edges of a simple ring never cross.
        if (Above(q_[a], q_[b])) {
            const double o = Orient(q_[a], q_[Next(a)], q_[b]);
            return o != 0 ? o > 0 : LeftOf(a, q_[Next(b)]);
        }
        const double o = Orient(q_[b], q_[Next(b)], q_[a]);
        return o != 0 ? o < 0 : Orient(q_[b], q_[Next(b)], q_[Next(a)]) < 0;
    }

    Kind KindOf(int i) const {
        const Vec2 u = q_[Prev(i)], v = q_[i], w = q_[Next(i)];
        const bool uBelow = Above(v, u), wBelow = Above(v, w);
        const bool convex = Orient(u, v, w) > 0;
        if (uBelow && wBelow) return convex ? kStart : kSplit;
        if (!uBelow && !wBelow) return convex ? kEnd : kMerge;
        return uBelow ? kRunsUp : kRunsDown;
    }

    bool Partition() {
        // Sorted on one integer per point that orders as the sweep does (higher first, then left
        // first): the same order as comparing the coordinates, in a cheaper sort.
        struct Key {
            std::uint64_t order;
            int i;
        };
        auto rank = [](float f) {
            std::uint32_t bits;
            const float normal = f + 0.0f;  // -0 and 0 rank alike, as they compare
            std::memcpy(&bits, &normal, sizeof bits);
            return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        };
        std::vector<Key> keys(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) keys[i] = {std::uint64_t(~rank(q_[i].y)) << 32 | rank(q_[i].x), i};
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.order < b.order; });
        for (size_t k = 1; k < keys.size(); ++k)
            if (keys[k - 1].order == keys[k].order) return false;  // a repeated point
        kind_.resize(static_cast<size_t>(n_));
        for (int i = 0; i < n_; ++i) kind_[i] = KindOf(i);
        helper_.assign(static_cast<size_t>(n_), -1);
        Status status(EdgeLess{this});
        std::vector<Status::iterator> where(static_cast<size_t>(n_), status.end());
        auto insert = [&](int e) {
            const auto [it, fresh] = status.insert(e);
            where[e] = it;
            helper_[e] = e;
            return fresh;
        };
        auto leftOf = [&](int v) {
            query_ = q_[v];
            const auto it = status.lower_bound(kQuery);
            return it == status.begin() ? -1 : *std::prev(it);
        };
        auto toMergeHelper = [&](int v, int e) {
            if (kind_[helper_[e]] == kMerge) diagonals_.push_back({v, helper_[e]});
        };
        for (const Key& key : keys) {
            const int v = key.i;
            const int up = Prev(v);  // the edge arriving at v
            const Kind kind = kind_[v];
            if (kind == kEnd || kind == kMerge || kind == kRunsDown) {
                if (where[up] == status.end()) return false;
                toMergeHelper(v, up);
                status.erase(where[up]);
                where[up] = status.end();
            }
            if (kind == kSplit || kind == kMerge || kind == kRunsUp) {
                const int e = leftOf(v);
                if (e < 0) return false;
                if (kind == kSplit)
                    diagonals_.push_back({v, helper_[e]});
                else
                    toMergeHelper(v, e);
                helper_[e] = v;
            }
            if (kind == kStart || kind == kSplit || kind == kRunsDown)
                if (!insert(v)) return false;
        }
        return true;
    }

    // The ring's edges and both ways of every diagonal, walked into faces with the inside on the
    // left, turning as sharply right as possible at each point.
    bool TriangulateFaces(Triangles& out) {
        std::vector<int> start(static_cast<size_t>(n_) + 1, 0);
        for (int i = 0; i < n_; ++i) start[i + 1] = 1;
        for (const auto& d : diagonals_) ++start[d[0] + 1], ++start[d[1] + 1];
        for (int i = 0; i < n_; ++i) start[i + 1] += start[i];
        std::vector<int> to(static_cast<size_t>(start[n_]));
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < n_; ++i) to[fill[i]++] = Next(i);
        for (const auto& d : diagonals_) to[fill[d[0]]++] = d[1], to[fill[d[1]]++] = d[0];
        std::vector<char> used(to.size(), 0);

        // Arrived at v from `from`: the way out first met turning clockwise from the way back.
        // Directions are ranked by that turn without angles: first those up to half a turn
        // round, then the rest, each half in clockwise order.
        auto wayOut = [&](int from, int v) {
            if (start[v + 1] - start[v] == 1) return start[v];
            const D2 back = Sub(q_[from], q_[v]);
            auto secondHalf = [&](D2 d) {
                const double c = Cross(back, d);
                return !(c < 0 || (c == 0 && Dot(back, d) < 0));
            };
            int best = start[v];
            D2 bestDir = Sub(q_[to[best]], q_[v]);
            bool bestHalf = secondHalf(bestDir);
            for (int s = start[v] + 1; s < start[v + 1]; ++s) {
                const D2 d = Sub(q_[to[s]], q_[v]);
                const bool half = secondHalf(d);
                if (half < bestHalf || (half == bestHalf && Cross(bestDir, d) > 0)) {
                    best = s, bestDir = d, bestHalf = half;
                }
            }
            return best;
        };

        std::vector<int> face, sorted, stack;
        std::vector<char> onLeft(static_cast<size_t>(n_));
        for (int v0 = 0; v0 < n_; ++v0)
            for (int s0 = start[v0]; s0 < start[v0 + 1]; ++s0) {
                if (used[s0]) continue;
                face.clear();
                int from = v0, s = s0;
                while (!used[s]) {
                    used[s] = 1;
                    face.push_back(from);
                    const int v = to[s];
                    s = wayOut(from, v);
                    from = v;
                }
                if (from != v0 || face.size() < 3) return false;
                if (!TriangulateMonotone(face, sorted, stack, onLeft, out)) return false;
            }
        return true;
    }

    // The stack triangulation of a y-monotone face given counter-clockwise.
    bool TriangulateMonotone(const std::vector<int>& face, std::vector<int>& sorted, std::vector<int>& stack,
                             std::vector<char>& onLeft, Triangles& out) const {
        const int k = int(face.size());
        int top = 0, bottom = 0;
        for (int i = 1; i < k; ++i) {
            if (Above(q_[face[i]], q_[face[top]])) top = i;
            if (Above(q_[face[bottom]], q_[face[i]])) bottom = i;
        }
        // Counter-clockwise from the top runs down the left chain to the bottom, and the way back
        // is the right chain. Merged by height, a face that is not monotone shows as a step up.
        sorted.clear();
        int left = (top + 1) % k, right = (top + k - 1) % k;
        int leftCount = (bottom - top + k) % k, rightCount = k - 1 - leftCount;
        onLeft[face[top]] = 1;
        sorted.push_back(face[top]);
        while (leftCount > 0 || rightCount > 0) {
            if (rightCount == 0 || (leftCount > 0 && Above(q_[face[left]], q_[face[right]]))) {
                onLeft[face[left]] = 1;
                sorted.push_back(face[left]);
                left = (left + 1) % k;
                --leftCount;
            } else {
                onLeft[face[right]] = 0;
                sorted.push_back(face[right]);
                right = (right + k - 1) % k;
                --rightCount;
            }
            if (!Above(q_[sorted[sorted.size() - 2]], q_[sorted.back()])) return false;
        }

        auto emit = [&](int a, int b, int c) {
            const double o = Orient(q_[a], q_[b], q_[c]);
            if (o > 0)
                out.push_back({a, b, c});
            else if (o < 0)
                out.push_back({a, c, b});
        };
        stack.assign({sorted[0], sorted[1]});
        for (int j = 2; j < k - 1; ++j) {
            const int u = sorted[j];
            if (onLeft[u] != onLeft[stack.back()]) {
                // Across to the other chain: everything on the stack sees u.
                for (size_t i = 0; i + 1 < stack.size(); ++i) emit(u, stack[i], stack[i + 1]);
                const int last = stack.back();
                stack.assign({last, u});
            } else {
                // Down the same chain: u sees back up the stack while the chain bulges outwards.
                int last = stack.back();
                stack.pop_back();
                while (!stack.empty()) {
                    const double o = Orient(q_[stack.back()], q_[last], q_[u]);
                    if (onLeft[u] ? o <= 0 : o >= 0) break;
                    emit(u, last, stack.back());
                    last = stack.back();
                    stack.pop_back();
                }
                stack.push_back(last);
                stack.push_back(u);
            }
        }
        const int u = sorted[k - 1];
        for (size_t i = 0; i + 1 < stack.size(); ++i) emit(u, stack[i], stack[i + 1]);
        return true;
    }

    const Polygon& q_;
    const int n_;
    Vec2 query_;
    std::vector<Kind> kind_;
    std::vector<int> helper_;
    std::vector<std::array<int, 2>> diagonals_;
};

// > 0 when d lies inside the circle through the counter-clockwise triangle abc.
double InCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const D2 ad = Sub(a, d), bd = Sub(b, d), cd = Sub(c, d);
    const double a2 = Dot(ad, ad), b2 = Dot(bd, bd), c2 = Dot(cd, cd);
    return ad.x * (bd.y * c2 - b2 * cd.y) - ad.y * (bd.x * c2 - b2 * cd.x) + a2 * (bd.x * cd.y - bd.y * cd.x);
}

// The sweep's faces are fans of long slivers; flipping diagonals towards the Delaunay triangles
// (Lawson's flips) makes them compact, so merged parts are compact too and the physics finds
// few overlapping boxes between pieces. Flips stop after a bounded number, rounding or not.
void FlipTowardsDelaunay(const Polygon& q, Triangles& tris) {
    const int t = int(tris.size());
    const int n = int(q.size());
    // Neighbour across each edge (edge e runs from corner e to corner e + 1), -1 on the outline.
    std::vector<std::array<int, 3>> across(static_cast<size_t>(t), {-1, -1, -1});
    {
        // Edges bucketed by their lower end point, then sorted within each bucket: the same pairs
        // one sort of all edges finds, at a fraction of its cost.
        struct Half {
            int upper, tri, edge;
        };
        std::vector<int> start(static_cast<size_t>(n) + 1, 0);
        for (const auto& tri : tris)
            for (int e = 0; e < 3; ++e) ++start[std::min(tri[e], tri[(e + 1) % 3]) + 1];
        for (int i = 0; i < n; ++i) start[i + 1] += start[i];
        std::vector<Half> halves(size_t(t) * 3);
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int k = 0; k < t; ++k)
            for (int e = 0; e < 3; ++e) {
                const int u = tris[k][e], v = tris[k][(e + 1) % 3];
                halves[fill[std::min(u, v)]++] = {std::max(u, v), k, e};
            }
        auto less = [](const Half& a, const Half& b) {
            return a.upper != b.upper ? a.upper < b.upper : a.tri != b.tri ? a.tri < b.tri : a.edge < b.edge;
        };
        for (int i = 0; i < n; ++i) {
            std::sort(halves.begin() + start[i], halves.begin() + start[i + 1], less);
            for (int a = start[i]; a + 1 < start[i + 1]; ++a)
                if (halves[a].upper == halves[a + 1].upper) {
                    across[halves[a].tri][halves[a].edge] = halves[a + 1].tri;
                    across[halves[a + 1].tri][halves[a + 1].edge] = halves[a].tri;
                    ++a;
                }
        }
    }
    auto edgeOf = [&](int k, int other) {
        for (int e = 0; e < 3; ++e)
            if (across[k][e] == other) return e;
        return -1;
    };
    std::vector<std::array<int, 2>> pending;  // triangle and edge
    for (int k = 0; k < t; ++k)
        for (int e = 0; e < 3; ++e)
            if (across[k][e] > k) pending.push_back({k, e});
    for (int budget = 8 * t; !pending.empty() && budget > 0; --budget) {
        const auto [k1, e1] = pending.back();
        pending.pop_back();
        const int k2 = across[k1][e1];
        if (k2 < 0) continue;
        const int e2 = edgeOf(k2, k1);
        if (e2 < 0) continue;
        // k1 = (a, b, c) and k2 = (b, a, d) share a-b; the flip makes (a, d, c) and (d, b, c).
        const int a = tris[k1][e1], b = tris[k1][(e1 + 1) % 3], c = tris[k1][(e1 + 2) % 3];
        const int d = tris[k2][(e2 + 2) % 3];
        if (tris[k2][e2] != b || tris[k2][(e2 + 1) % 3] != a) continue;
        const Vec2 pa = q[a], pb = q[b], pc = q[c], pd = q[d];
        if (Orient(pa, pd, pc) <= 0 || Orient(pd, pb, pc) <= 0) continue;  // the quad is not convex
        const double scale = Dist2(pa, pb) + Dist2(pc, pd);
        if (!(InCircle(pa, pb, pc, pd) > 1e-9 * scale * scale)) continue;
        // Outer neighbours: of k1 across b-c and c-a, of k2 across a-d and d-b.
        const int nbc = across[k1][(e1 + 1) % 3], nca = across[k1][(e1 + 2) % 3];
        const int nad = across[k2][(e2 + 1) % 3], ndb = across[k2][(e2 + 2) % 3];
        tris[k1] = {a, d, c};  // edges a-d, d-c, c-a
        tris[k2] = {d, b, c};  // edges d-b, b-c, c-d
        across[k1] = {nad, k2, nca};
        across[k2] = {ndb, nbc, k1};
        auto relink = [&](int outer, int from, int to) {
            if (outer < 0) return;
            const int e = edgeOf(outer, from);
            if (e >= 0) across[outer][e] = to;
        };
        relink(nad, k2, k1);
        relink(nbc, k1, k2);
        pending.push_back({k1, 0});
        pending.push_back({k1, 2});
        pending.push_back({k2, 0});
        pending.push_back({k2, 1});
    }
}

}  // namespace

std::vector<std::array<int, 3>> Triangulate(const Polygon& p) {
    if (p.size() < 3) return {};
    for (Vec2 v : p)
        if (!Finite(v)) return {};
    return detail::TriangulateWithArea(p, SignedAreaD(p));
}

std::vector<std::array<int, 3>> detail::TriangulateWithArea(const Polygon& p, double area) {
    const int n = int(p.size());
    if (n < 3) return {};
    // Walk the ring counter-clockwise whatever the input's winding.
    thread_local std::vector<int> ring;
    ring.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[i] = area >= 0 ? i : (n - i) % n;

    int reflex = 0;
    for (int i = 0; i < n && reflex <= kEarClipReflex; ++i)
        reflex += Orient(p[ring[Wrap(i + n - 1, n)]], p[ring[i]], p[ring[Wrap(i + 1, n)]]) <= 0;
    if (reflex == 0) {
        // Every corner convex: the clipper would cut ear after ear off the last point's fan, as
        // long as each fan triangle has an area; this is that fan without the clipper's lists.
        Triangles fan;
        fan.reserve(size_t(n - 2));
        const Vec2 apex = p[ring[n - 1]];
        for (int k = 0; k + 2 < n; ++k) {
            if (!(Orient(apex, p[ring[k]], p[ring[k + 1]]) > 0)) return EarClip(p, ring);
            fan.push_back({ring[n - 1], ring[k], ring[k + 1]});
        }
        return fan;
    }
    if (reflex <= kEarClipReflex) return EarClip(p, ring);

    Polygon q(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) q[i] = p[ring[i]];
    Triangles tris;
    tris.reserve(size_t(n - 2));
    if (MonotoneTriangulator(q).Run(tris)) {
        // The triangles must tile the ring exactly; rounding on a nearly degenerate ring, or a
        // ring that is not simple, falls back to the clipper, which always ends.
        double twice = 0;
        for (const auto& t : tris) twice += Orient(q[t[0]], q[t[1]], q[t[2]]);
        if (std::fabs(twice - 2 * std::fabs(area)) <= 1e-6 * 2 * std::fabs(area)) {
            FlipTowardsDelaunay(q, tris);
            for (auto& t : tris)
                for (int& i : t) i = ring[i];
            return tris;
        }
    }
    return EarClip(p, ring);
}

}  // namespace engine::geometry
