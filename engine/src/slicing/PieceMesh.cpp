/*
 * Turns a piece's outline and triangles into mesh data, computing texture coordinates from the
 * points with an affine map, so pieces given matching maps continue one picture.
 */
#include "engine/slicing/PieceMesh.hpp"

namespace engine::slicing {

namespace {

PieceMesh FromTriangles(const geometry::Polygon& outline, const std::vector<std::array<int, 3>>& tris,
                        const UvMap& uv) {
    PieceMesh mesh;
    // Without triangles the mesh stays wholly empty, positions included.
    if (tris.empty()) return mesh;
    mesh.positions = outline;
    mesh.uvs.reserve(outline.size());
    for (Vec2 p : outline) mesh.uvs.push_back(uv.Apply(p));
    mesh.indices.reserve(tris.size() * 3);
    for (const auto& t : tris)
        for (int i : t) mesh.indices.push_back(std::uint32_t(i));
    return mesh;
}

}  // namespace

UvMap UvMap::FromRect(const geometry::Bounds& rect) {
    const float w = rect.max.x - rect.min.x, h = rect.max.y - rect.min.y;
    // A flat rect has no picture to spread: every point gets its min corner's coordinate.
    const float su = w != 0 ? 1 / w : 0, sv = h != 0 ? 1 / h : 0;
    // A rect from (2, 4) to (6, 12) gives scales 0.25 and 0.125 and origin (-0.5, -0.5), so (6, 4)
    // maps to (1, 0).
    return {{su, 0}, {0, sv}, {-rect.min.x * su, -rect.min.y * sv}};
}

PieceMesh BuildPieceMesh(const geometry::Polygon& outline, const UvMap& uv) {
    return FromTriangles(outline, geometry::Triangulate(outline), uv);
}

// The triangles index into `outline`, so it must be the very one that was decomposed.
PieceMesh BuildPieceMesh(const geometry::Polygon& outline, const geometry::Decomposition& decomposition,
                         const UvMap& uv) {
    return FromTriangles(outline, decomposition.triangles, uv);
}

}  // namespace engine::slicing
