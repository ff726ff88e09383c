/*
 * Turns a collider's outlines into convex shapes for a physics body. BuildShapes tries each short
 * path whole and otherwise falls back to convex parts, which PartsOf caches and computes again
 * once the path's points have changed. ShapeKey flattens the offset and paths into floats, and
 * HasShapeKey tests the present state against such a key without building a new one.
 */
#include "engine/physics/PolygonCollider2D.hpp"

#include <fmt/format.h>

#include "ColliderFields.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/physics/ShapeCheck.hpp"

namespace engine {

SHARDFALL_COMPONENT(PolygonCollider2D) {
    DescribeColliderFields(type);
    type.Field("paths", &PolygonCollider2D::paths);
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) return;
    // A gap is filled with empty paths: SetPath(2, ...) on an empty collider also makes paths 0
    // and 1, which BuildShapes then reports as skipped.
    if (paths.size() <= static_cast<std::size_t>(index)) paths.resize(static_cast<std::size_t>(index) + 1);
    paths[static_cast<std::size_t>(index)] = std::move(points);
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points,
                                std::vector<geometry::ConvexPart> parts) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (parts_.size() <= i) parts_.resize(i + 1);
    // The points are copied because the next line moves them away; PartsOf uses the given parts
    // only while this copy equals the path.
    parts_[i] = {points, std::move(parts)};
    SetPath(index, std::move(points));
}

const std::vector<geometry::ConvexPart>& PolygonCollider2D::PartsOf(std::size_t path) const {
    if (parts_.size() <= path) parts_.resize(path + 1);
    PathParts& cached = parts_[path];
    // Comparing by value also catches edits made straight to `paths`, so no setter has to clear
    // the cache.
    if (cached.points != paths[path]) {
        cached.points = paths[path];
        cached.parts = geometry::Decompose(paths[path]).parts;
    }
    return cached.parts;
}

void PolygonCollider2D::ShapeKey(std::vector<float>& key) const {
    // Sized once: a new collider's first key would otherwise grow step by step.
    std::size_t size = 2;
    for (auto& path : paths) size += 1 + 2 * path.size();
    key.reserve(size);
    key.assign({offset.x, offset.y});
    for (auto& path : paths) {
        // The count keeps paths apart. Offset (1, 2) with the triangle (0,0), (1,0), (0,1) gives
        // nine floats: 1, 2, 3, 0, 0, 1, 0, 0, 1.
        key.push_back(static_cast<float>(path.size()));
        for (Vec2 p : path) {
            key.push_back(p.x);
            key.push_back(p.y);
        }
    }
}

bool PolygonCollider2D::HasShapeKey(const std::vector<float>& key) const {
    // The same layout ShapeKey writes, read in place; floats compared as == does (so -0 matches 0).
    std::size_t size = 2;
    for (auto& path : paths) size += 1 + 2 * path.size();
    // The size test comes first because it keeps the reads below inside the key.
    if (key.size() != size || key[0] != offset.x || key[1] != offset.y) return false;
    const float* k = key.data() + 2;
    for (auto& path : paths) {
        if (*k++ != static_cast<float>(path.size())) return false;
        for (Vec2 p : path) {
            if (k[0] != p.x || k[1] != p.y) return false;
            k += 2;
        }
    }
    return true;
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                                    std::vector<std::string>& skipped) const {
    // Kept from call to call: every new piece of a cut comes through here.
    thread_local geometry::Polygon ring, piece, hull;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<Vec2>& path = paths[i];
        if (path.size() < 3) {
            skipped.push_back(fmt::format("path {}: fewer than 3 points", i));
            continue;
        }
        // Most pieces are already convex; only the rest need splitting.
        if (path.size() <= 8) {
            ring.clear();
            for (Vec2 p : path) ring.push_back(toBody.Apply(p + offset));
            // No reason is asked for: a refusal here only sends the path on to be split.
            if (SafeConvexPolygon(ring, hull)) {
                out.push_back(ColliderShape::Polygon(hull));
                continue;
            }
        }
        // The parts are judged at the size the body sees them: welds and slivers are Box2D's.
        int kept = 0;
        for (const geometry::ConvexPart& part : PartsOf(i)) {
            ring.clear();
            // Parts hold indices into the untransformed path, so the cached split outlives a
            // change of offset or body transform.
            for (int k = 0; k < part.size; ++k) ring.push_back(toBody.Apply(path[part.points[k]] + offset));
            geometry::MakeCounterClockwise(ring);  // a mirrored body turns it round
            geometry::Clean(ring, geometry::kLinearSlop, piece);
            if (!geometry::IsPhysicsSafe(piece)) continue;
            std::string why;
            if (SafeConvexPolygon(piece, hull, &why))
                out.push_back(ColliderShape::Polygon(hull));
            else
                skipped.push_back(fmt::format("path {} piece {}: {}", i, kept, why));
            // Pieces refused with a reason count too, so the message below appears only when none
            // got past IsPhysicsSafe.
            ++kept;
        }
        if (kept == 0) skipped.push_back(fmt::format("path {}: no convex pieces (not a simple outline)", i));
    }
}

}  // namespace engine
