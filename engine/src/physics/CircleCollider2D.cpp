#include "engine/physics/CircleCollider2D.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ColliderFields.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/physics/ShapeCheck.hpp"

namespace engine {

SHARDFALL_COMPONENT(CircleCollider2D) {
    DescribeColliderFields(type);
    type.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                                   std::vector<std::string>& skipped) const {
    float sx = std::hypot(toBody.a, toBody.b), sy = std::hypot(toBody.c, toBody.d);
    float r = radius * std::max(sx, sy);
    if (!SafeCircleRadius(r)) {
        skipped.push_back(fmt::format("circle of radius {}: too small or not a number", r));
        return;
    }
    Vec2 center = toBody.Apply(offset);
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) {
        // Built in place: GCC 12 at -O3 reports moving a temporary string here as out of bounds
        // (a false positive of its string inlining, GCC bug 105651).
        skipped.emplace_back("circle: its offset is not a finite number");
        return;
    }
    ColliderShape shape;
    shape.circle = true;
    shape.center = center;
    shape.radius = r;
    out.push_back(shape);
}

}  // namespace engine
