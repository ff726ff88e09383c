#pragma once
// Triangle meshes of pieces whose picture continues the cut object's.
#include <cstdint>
#include <vector>

#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

// Affine map from an object's local coordinates to texture coordinates:
// uv = u * p.x + v * p.y + origin.
struct UvMap {
    Vec2 u{1, 0}, v{0, 1}, origin{0, 0};

    Vec2 Apply(Vec2 p) const { return u * p.x + v * p.y + origin; }
    // The picture stretched over `rect`: its min corner gets (0, 0), its max corner (1, 1).
    static UvMap FromRect(const geometry::Bounds& rect);
    // The same picture for points given relative to `offset` (a piece recentred on its centroid).
    UvMap Shifted(Vec2 offset) const { return {u, v, Apply(offset)}; }
};

struct PieceMesh {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // counter-clockwise triangles
};

// The outline's points, their texture coordinates under `uv`, and its triangulation.
PieceMesh BuildPieceMesh(const geometry::Polygon& outline, const UvMap& uv);
// The same with the triangles of the outline's decomposition, worked out once for the mesh and
// the collider.
PieceMesh BuildPieceMesh(const geometry::Polygon& outline, const geometry::Decomposition& decomposition,
                         const UvMap& uv);

}  // namespace engine::slicing
