/*
 * Gives a scene object the outline, world bounds and texture map that cutting works from. The
 * outline comes from a polygon, box or circle collider, in that order of preference, and is built
 * in local coordinates before being mapped to the world. The covering bounds use the same collider
 * but skip building the outline, so they are cheaper and looser. The texture map is worked out on
 * first request and then kept, unless SetUvMap supplied one earlier. A slicer made while an engine
 * runs registers with the slicing system and leaves it on destruction.
 */
#include "engine/slicing/Slicer2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "slicing/Anchoring.hpp"

namespace engine::slicing {

SHARDFALL_COMPONENT(Slicer2D) {
    type.Field("sliceLayer", &Slicer2D::sliceLayer)
        .Field("anchors", &Slicer2D::anchors)
        .Field("anchorColliders", &Slicer2D::anchorColliders)
        .Field("dontSlice", &Slicer2D::dontSlice)
        .Field("IsPieces", &Slicer2D::IsPieces)
        .Field("IsSkin", &Slicer2D::IsSkin)
        .Field("IsSkinChild", &Slicer2D::IsSkinChild);
}

namespace {

constexpr int kCircleSides = 24;

// The affine map that takes three mesh points to their texture coordinates, if they span a triangle.
bool FitUv(const Mesh& mesh, UvMap& out) {
    const std::size_t n = std::min(mesh.vertices.size(), mesh.uv.size());
    // The first three points that span a triangle decide the map for the whole mesh, so this
    // usually ends early; only a mesh with all its points in line tries every triple.
    for (std::size_t i = 0; i + 2 < n; ++i)
        for (std::size_t j = i + 1; j + 1 < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                const Vec2 p0 = mesh.vertices[i].xy(), e1 = mesh.vertices[j].xy() - p0,
                           e2 = mesh.vertices[k].xy() - p0;
                const float det = Vec2::Cross(e1, e2);
                // The cross product is twice the triangle's area; near zero the points are in line
                // and the division below would blow up.
                if (std::abs(det) < 1e-8f) continue;
                const Vec2 t0 = mesh.uv[i], f1 = mesh.uv[j] - t0, f2 = mesh.uv[k] - t0;
                // Solve [u v] * [e1 e2] = [f1 f2] for the images u, v of the unit axes.
                const float inv = 1 / det;
                // With e1 = (2, 0), e2 = (0, 4), f1 = (1, 0) and f2 = (0, 1), det is 8, u becomes
                // (0.5, 0) and v becomes (0, 0.25).
                out.u = (f1 * e2.y - f2 * e1.y) * inv;
                out.v = (f2 * e1.x - f1 * e2.x) * inv;
                out.origin = t0 - out.u * p0.x - out.v * p0.y;
                return true;
            }
    return false;
}

}  // namespace

Slicer2D::Slicer2D() {
    // A component made with no engine running (a content check) is never cut.
    if (Engine::Current()) {
        system_ = &SlicingSystem::Get();
        system_->Add(*this);
    }
}

Slicer2D::~Slicer2D() {
    if (watched_) watched_->Unwatch(this);
    // The engine frees its scenes before its systems; a slicer outliving them has nothing to leave.
    if (system_ && SlicingSystem::Current() == system_) system_->Remove(*this);
}

void Slicer2D::WorldChanged() {
    // Only marks the slicer; a slicer made without an engine has no system to tell.
    if (system_) system_->MarkStale(*this);
}

const std::vector<Slicer2D*>& Slicer2D::All() {
    return SlicingSystem::Get().slicers();
}

geometry::Polygon Slicer2D::LocalOutline() const {
    geometry::Polygon out;
    LocalOutline(out);
    return out;
}

// Fills a caller's buffer so its storage can be reused. The result is counter-clockwise with at
// least three points, or empty. A polygon collider that has paths is final: if its first path is
// too short, the box and circle are not tried instead.
void Slicer2D::LocalOutline(geometry::Polygon& out) const {
    out.clear();
    if (auto* poly = GetComponent<PolygonCollider2D>(); poly && !poly->paths.empty()) {
        out.assign(poly->paths.front().begin(), poly->paths.front().end());
        for (Vec2& p : out) p += poly->offset;
    } else if (auto* box = GetComponent<BoxCollider2D>()) {
        const Vec2 h = box->size * 0.5f, o = box->offset;
        out.assign({o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}});
    } else if (auto* circle = GetComponent<CircleCollider2D>(); circle && circle->radius > 0) {
        for (int i = 0; i < kCircleSides; ++i) {
            // Steps of 15 degrees with the corners on the circle, so the outline lies within the
            // circle and the circle's box covers it.
            const float a = 2 * kPi * float(i) / kCircleSides;
            out.push_back(circle->offset + Vec2{std::cos(a), std::sin(a)} * circle->radius);
        }
    }
    if (out.size() < 3) {
        out.clear();
        return;
    }
    geometry::MakeCounterClockwise(out);
}

geometry::Polygon Slicer2D::WorldOutline() const {
    geometry::Polygon out;
    WorldOutline(out);
    return out;
}

void Slicer2D::WorldOutline(geometry::Polygon& out) const {
    LocalOutline(out);
    const Affine2 m = transform().LocalToWorld();
    for (Vec2& p : out) p = m.Apply(p);
    geometry::MakeCounterClockwise(out);  // a mirrored object turns its outline over
}

// Must keep the same order and conditions as LocalOutline, or the bounds would describe a
// different collider from the one that gets cut.
Slicer2D::OutlineCollider Slicer2D::OutlineSource() const {
    if (auto* poly = GetComponent<PolygonCollider2D>(); poly && !poly->paths.empty())
        return {poly, poly, nullptr, nullptr};
    if (auto* box = GetComponent<BoxCollider2D>()) return {box, nullptr, box, nullptr};
    if (auto* circle = GetComponent<CircleCollider2D>(); circle && circle->radius > 0)
        return {circle, nullptr, nullptr, circle};
    return {};
}

bool Slicer2D::CoveringWorldBounds(geometry::Bounds& out) const {
    return CoveringWorldBoundsOf(OutlineSource(), out);
}

// Returns false, leaving `out` untouched, when there is no outline to cover. Otherwise the box may
// be larger than the outline's own but must not be smaller, since a search relying on it would
// then miss a cuttable object.
bool Slicer2D::CoveringWorldBoundsOf(const OutlineCollider& source, geometry::Bounds& out) const {
    // The same source LocalOutline picks, boxed in local coordinates.
    geometry::Bounds local;
    if (auto* poly = source.polygon) {
        const geometry::Polygon& path = poly->paths.front();
        if (path.size() < 3) return false;
        local = geometry::BoundsOf(path);
        local.min += poly->offset;
        local.max += poly->offset;
    } else if (auto* box = source.box) {
        const Vec2 h = box->size * 0.5f;
        local = {box->offset - h, box->offset + h};
    } else if (auto* circle = source.circle) {
        const Vec2 r{circle->radius, circle->radius};
        local = {circle->offset - r, circle->offset + r};
    } else {
        return false;
    }
    const Affine2 m = transform().LocalToWorld();
    // All four corners are mapped because a turn can make any of them the extreme one; taking the
    // minimum and maximum afterwards also copes with mirroring.
    const Vec2 corners[4] = {m.Apply(local.min), m.Apply({local.max.x, local.min.y}), m.Apply(local.max),
                             m.Apply({local.min.x, local.max.y})};
    out = {corners[0], corners[0]};
    for (Vec2 c : corners) {
        out.min = {std::min(out.min.x, c.x), std::min(out.min.y, c.y)};
        out.max = {std::max(out.max.x, c.x), std::max(out.max.y, c.y)};
    }
    // Rounding may put a mapped outline point a hair outside the mapped corners.
    const float reach = std::max({std::abs(out.min.x), std::abs(out.min.y), std::abs(out.max.x),
                                  std::abs(out.max.y), out.max.x - out.min.x, out.max.y - out.min.y});
    // Grows with the coordinates because float rounding does: a reach of 9 gives a pad of 0.001.
    const float pad = 1e-4f * (1 + reach);
    out.min -= Vec2{pad, pad};
    out.max += Vec2{pad, pad};
    if (!std::isfinite(out.min.x) || !std::isfinite(out.min.y) || !std::isfinite(out.max.x) ||
        !std::isfinite(out.max.y)) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        out = {{-inf, -inf}, {inf, inf}};  // only the outline can tell
    }
    return true;
}

const UvMap& Slicer2D::uvMap() const {
    if (!hasUv_) {
        // Set before the work, so the map is computed once and later changes to the mesh or
        // collider do not alter it.
        hasUv_ = true;
        auto* mf = GetComponent<MeshFilter>();
        if (!mf || !mf->sharedMesh || !FitUv(*mf->sharedMesh, uv_)) {
            // Pictures are stored top row first: the outline's top edge gets v = 0.
            const geometry::Bounds b = geometry::BoundsOf(LocalOutline());
            uv_ = UvMap::FromRect(b);
            // Together with the next line this replaces v by 1 - v: for an outline from y = 0 to
            // 2, y = 2 goes from 1 to 0 and y = 0 from 0 to 1.
            uv_.v = -uv_.v;
            uv_.origin.y = 1 - uv_.origin.y;
        }
    }
    return uv_;
}

// Marks the map as known, so a piece keeps the shifted map of the object it was cut from instead
// of fitting one to its own mesh or outline.
void Slicer2D::SetUvMap(const UvMap& map) {
    uv_ = map;
    hasUv_ = true;
}

bool Slicer2D::IsCuttable() const {
    // A cut object lives on until the end of the frame; `cut_` is set before its pieces are made
    // and keeps it from being cut again meanwhile.
    return !cut_ && !IsDestroyPending() && !gameObject().IsDestroyPending() && isActiveAndEnabled();
}

void Slicer2D::Start() {
    Anchoring::StartUpdate(*this);
    if (system_)
        if (auto& hook = system_->hooks().onStart) hook(*this);
}

}  // namespace engine::slicing
