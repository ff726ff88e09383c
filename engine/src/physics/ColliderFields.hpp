#pragma once
// The fields every collider type serialises (the abstract base cannot be registered itself).
#include "engine/core/Reflection.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

template <class T>
void DescribeColliderFields(TypeBuilder<T>& type) {
    type.Field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
        .Field("offset", static_cast<Vec2 T::*>(&T::offset));
}

}  // namespace engine
