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
    if (paths.size() <= static_cast<std::size_t>(index)) paths.resize(static_cast<std::size_t>(index) + 1);
    paths[static_cast<std::size_t>(index)] = std::move(points);
}

void PolygonCollider2D::ShapeKey(std::vector<float>& key) const {
    key.assign({offset.x, offset.y});
    for (auto& path : paths) {
        key.push_back(static_cast<float>(path.size()));
        for (Vec2 p : path) {
            key.push_back(p.x);
            key.push_back(p.y);
        }
    }
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                                    std::vector<std::string>& skipped) const {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        geometry::Polygon ring;
        ring.reserve(paths[i].size());
        for (Vec2 p : paths[i]) ring.push_back(toBody.Apply(p + offset));
        if (ring.size() < 3) {
            skipped.push_back(fmt::format("path {}: fewer than 3 points", i));
            continue;
        }
        // Most pieces are already convex; only the rest need splitting.
        if (ring.size() <= 8) {
            if (auto poly = SafeConvexPolygon(ring)) {
                out.push_back({false, std::move(*poly), {}, 0});
                continue;
            }
        }
        geometry::MakeCounterClockwise(ring);
        std::vector<geometry::Polygon> pieces = geometry::DecomposeConvex(ring, 8);
        if (pieces.empty())
            skipped.push_back(fmt::format("path {}: no convex pieces (not a simple outline)", i));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            std::string why;
            if (auto poly = SafeConvexPolygon(pieces[k], &why))
                out.push_back({false, std::move(*poly), {}, 0});
            else
                skipped.push_back(fmt::format("path {} piece {}: {}", i, k, why));
        }
    }
}

}  // namespace engine
