/*
 * Decides whether a sliced object is held by its anchors, by testing its world outline against the
 * world outlines of the enabled anchor colliders. An overlap makes the body static and still; no
 * overlap frees the object for good and runs the onFreed hook. A new piece goes through
 * UpdateNewPiece first and StartUpdate later: the first stores a key of what the check read, and
 * the second repeats the hold without the geometry when a fresh key matches. Outline buffers are
 * thread-local, so repeated checks on a thread reuse their storage.
 */
#include "slicing/Anchoring.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/SlicingSystem.hpp"

namespace engine::slicing {

namespace {

// Each segment must have its ends strictly on opposite sides of the other. A shared end, a touch
// or two segments on one line give a zero cross product and count as no crossing, so outlines that
// merely share an edge do not overlap by this test.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
    const float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The collider shapes are final classes: the exact type answers without a cast's walk.
template <class T>
const T* Exactly(const Collider2D& c) {
    static_assert(std::is_final_v<T>);
    return c.Is<T>() ? static_cast<const T*>(&c) : nullptr;
}

// Everything an anchor check reads, bit for bit: the object's pose and outline source, and each
// anchor's identity, state, pose and shape. Equal keys give equal answers.
class CheckKey {
  public:
    // Clearing keeps the capacity, so a reserve made on the vector beforehand still holds.
    explicit CheckKey(std::vector<std::uint32_t>& key) : key_(key) { key_.clear(); }

    // Compares by bits, not by value: 0 and -0 differ, which costs a repeated check at worst,
    // while a NaN with the same bits matches itself.
    void Number(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        key_.push_back(bits);
    }
    void Point(Vec2 v) {
        Number(v.x);
        Number(v.y);
    }
    void Count(std::size_t n) { key_.push_back(static_cast<std::uint32_t>(n)); }
    void Pointer(const void* p) {
        const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        key_.push_back(static_cast<std::uint32_t>(v));
        key_.push_back(static_cast<std::uint32_t>(v >> 32));
    }
    void Pose(const Component& c) {
        const Affine2 m = c.transform().LocalToWorld();
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Number(f);
    }
    // The collider's address comes first, so swapping one collider for an equal one changes the
    // key. Path and point counts go before the points, so the same points divided differently into
    // paths give a different key.
    void Shape(const Collider2D& c) {
        Pointer(&c);
        if (auto* poly = Exactly<PolygonCollider2D>(c)) {
            Point(poly->offset);
            Count(poly->paths.size());
            for (const auto& path : poly->paths) {
                Count(path.size());
                for (Vec2 v : path) Point(v);
            }
        } else if (auto* box = Exactly<BoxCollider2D>(c)) {
            Point(box->size);
            Point(box->offset);
        } else if (auto* circle = Exactly<CircleCollider2D>(c)) {
            Number(circle->radius);
            Point(circle->offset);
        }
    }

  private:
    std::vector<std::uint32_t>& key_;
};

}  // namespace

void Anchoring::KeyOfCheck(const Slicer2D& s, std::vector<std::uint32_t>& out) {
    const Collider2D* source = s.OutlineSource().collider;
    // Sized for the usual case, a polygon outline and box anchors, so the key grows once.
    const auto* poly = source ? Exactly<PolygonCollider2D>(*source) : nullptr;
    // A polygon source with one path takes 12 words besides its points: pose 6, pointer 2, offset
    // 2, counts 2. A box anchor takes 13: pointer 2, size and offset 4, enabled flag 1, pose 6. A
    // square outline with one box anchor thus uses 33 of the 40 reserved.
    out.reserve(16 + (poly && !poly->paths.empty() ? 2 * poly->paths.front().size() : 0) +
                16 * s.anchorColliders.size());
    CheckKey key(out);
    key.Pose(s);
    if (source)
        key.Shape(*source);
    else
        key.Pointer(nullptr);
    for (const auto& ref : s.anchorColliders) {
        const Collider2D* c = ref.get();
        // An empty anchor still writes its two zero words, so an anchor that goes away between the
        // two checks changes the key.
        if (!c) {
            key.Pointer(nullptr);
            continue;
        }
        key.Shape(*c);
        // The enabled state belongs in the key because OverlapsAnchor skips disabled anchors.
        key.Count(c->isActiveAndEnabled());
        key.Pose(*c);
    }
}

void WorldOutlines(const Collider2D& collider, std::vector<geometry::Polygon>& out) {
    // Storage of earlier calls is kept: every new piece asks for its anchors' outlines.
    std::size_t count = 0;
    // Hands out the next cleared polygon, growing `out` when needed. Growth can move the earlier
    // polygons, so a reference must not be used after the following call.
    auto next = [&]() -> geometry::Polygon& {
        if (out.size() <= count) out.emplace_back();
        geometry::Polygon& p = out[count++];
        p.clear();
        return p;
    };
    const Affine2 m = collider.transform().LocalToWorld();
    if (auto* poly = Exactly<PolygonCollider2D>(collider)) {
        for (const auto& path : poly->paths) {
            // Fewer than three points enclose no area.
            if (path.size() < 3) continue;
            geometry::Polygon& p = next();
            for (Vec2 v : path) p.push_back(m.Apply(v + poly->offset));
        }
    } else if (auto* box = Exactly<BoxCollider2D>(collider)) {
        const Vec2 h = box->size * 0.5f, o = box->offset;
        next().assign({m.Apply(o + Vec2{-h.x, -h.y}), m.Apply(o + Vec2{h.x, -h.y}),
                       m.Apply(o + Vec2{h.x, h.y}), m.Apply(o + Vec2{-h.x, h.y})});
    } else if (auto* circle = Exactly<CircleCollider2D>(collider)) {
        geometry::Polygon& p = next();
        for (int i = 0; i < 24; ++i) {
            const float a = 2 * kPi * float(i) / 24;
            p.push_back(m.Apply(circle->offset + Vec2{std::cos(a), std::sin(a)} * circle->radius));
        }
    }
    // Drops polygons left from an earlier call with more outlines; a collider of another type ends
    // up with an empty list.
    out.resize(count);
    // A mirroring transform reverses the point order, so the direction is settled after the points
    // are in world space.
    for (auto& p : out) geometry::MakeCounterClockwise(p);
}

bool PolygonsOverlap(const geometry::Polygon& a, const geometry::Polygon& b) {
    // Also keeps the centroid tests below from seeing an outline without area.
    if (a.size() < 3 || b.size() < 3) return false;
    if (!geometry::BoundsOf(a).Overlaps(geometry::BoundsOf(b))) return false;
    // Each edge's far end by a step round the ring, not a division: every new piece comes here.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vec2 a1 = a[i + 1 < a.size() ? i + 1 : 0];
        for (std::size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a1, b[j], b[j + 1 < b.size() ? j + 1 : 0])) return true;
    }
    // No crossing: either one lies inside the other or they are apart. The centroid of a piece
    // that only touches an anchor along an edge stays outside it.
    return geometry::Contains(b, geometry::Centroid(a)) || geometry::Contains(a, geometry::Centroid(b));
}

// True at the first overlap found. With no live, enabled anchor the answer is false, which makes
// Update free the object.
bool Anchoring::OverlapsAnchor(const Slicer2D& s) {
    thread_local geometry::Polygon outline;
    s.WorldOutline(outline);
    thread_local std::vector<geometry::Polygon> shapes;
    for (const auto& ref : s.anchorColliders) {
        const Collider2D* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        WorldOutlines(*c, shapes);
        for (const auto& shape : shapes)
            if (PolygonsOverlap(outline, shape)) return true;
    }
    return false;
}

namespace {

// Accepts null, for objects without a body. Velocities are zeroed so that no old motion remains on
// the held body.
void Hold(Rigidbody2D* body) {
    if (body) {
        body->bodyType = RigidbodyType2D::Static;
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
}

}  // namespace

void Anchoring::UpdateNewPiece(Slicer2D& s) {
    Update(s);
    // A freed piece stores no key: its `anchors` flag is off, so there is no hold to repeat at
    // Start.
    if (s.held_) KeyOfCheck(s, s.anchorCheck_);
}

// The stored key serves once. On a match the hold is applied again without testing outlines; if a
// pose, shape or anchor has changed, or no key was stored, the full Update runs.
void Anchoring::StartUpdate(Slicer2D& s) {
    if (s.anchors && !s.anchorCheck_.empty()) {
        thread_local std::vector<std::uint32_t> now;
        KeyOfCheck(s, now);
        if (now == s.anchorCheck_) {
            s.anchorCheck_.clear();
            s.held_ = true;
            Hold(s.GetComponent<Rigidbody2D>());
            return;
        }
    }
    s.anchorCheck_.clear();
    Update(s);
}

void Anchoring::Update(Slicer2D& s) {
    // An object without anchoring keeps the body type it has; only the held flag is reset.
    if (!s.anchors) {
        s.held_ = false;
        return;
    }
    auto* body = s.GetComponent<Rigidbody2D>();
    if (OverlapsAnchor(s)) {
        s.held_ = true;
        Hold(body);
        return;
    }
    // The flags and body type change before the hook runs, so the hook sees the object already
    // freed. With `anchors` off, a later Update returns at the top and does not run the hook
    // again.
    s.held_ = false;
    s.anchors = false;
    if (body) body->bodyType = RigidbodyType2D::Dynamic;
    if (s.system_)
        if (auto& hook = s.system_->hooks().onFreed) hook(s);
}

}  // namespace engine::slicing
