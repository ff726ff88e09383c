/*
 * Turns a box into a convex polygon in the body's space, or records why it could not. Corners go
 * through the transform one by one, so rotation and skew carry over.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <fmt/format.h>

#include "ColliderFields.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/physics/ShapeCheck.hpp"

namespace engine {

SHARDFALL_COMPONENT(BoxCollider2D) {
    DescribeColliderFields(type);
    type.Field("size", &BoxCollider2D::size);
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                                std::vector<std::string>& skipped) const {
    Vec2 h = size * 0.5f;
    // Kept from call to call, as the polygon collider's are.
    thread_local std::vector<Vec2> corners, hull;
    // Size (2, 1) without offset gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5) before the
    // transform.
    corners.assign({toBody.Apply(offset + Vec2{-h.x, -h.y}), toBody.Apply(offset + Vec2{h.x, -h.y}),
                    toBody.Apply(offset + Vec2{h.x, h.y}), toBody.Apply(offset + Vec2{-h.x, h.y})});
    std::string why;
    if (SafeConvexPolygon(corners, hull, &why))
        out.push_back(ColliderShape::Polygon(hull));
    else
        skipped.push_back(fmt::format("box of size ({}, {}): {}", size.x, size.y, why));
}

}  // namespace engine
