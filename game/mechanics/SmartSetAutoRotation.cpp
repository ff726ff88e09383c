/*
 * Writes start angles and swing settings to the children, which AutoRotation components then act
 * on.
 */
#include "game/mechanics/SmartSetAutoRotation.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/gameplay/AutoRotation.hpp"

namespace game {

SHARDFALL_COMPONENT(SmartSetAutoRotation) {
    type.Field("startRotation", &SmartSetAutoRotation::startRotation)
        .Field("Offset", &SmartSetAutoRotation::Offset)
        .Field("rotateSpeed", &SmartSetAutoRotation::rotateSpeed);
}

void SmartSetAutoRotation::SetPos() {
    const auto children = Children();
    const float n = static_cast<float>(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->SetLocalRotation(startRotation);
        // Child 0 would swing 0 degrees, so it gets the angle but no AutoRotation.
        if (i == 0) continue;
        const float k = static_cast<float>(i);
        auto& r = children[i]->gameObject().GetOrAddComponent<AutoRotation>();
        r.IsYOYORotate = true;
        r.IsWaitRotate = true;
        r.rotate = rotateSpeed;
        r.MoveRoate = r.YoyoRoate = std::fabs(Offset * k);
        // With Offset 10, speed 2 and 4 children, child 1 waits 5 × 0.0166666 × 3, about 0.25, and
        // child 3 about 0.083. Speed 0 would divide by zero, so the wait is 0.
        r.WaitRotateLastTime = rotateSpeed != 0 ? (Offset / rotateSpeed) * 0.0166666f * (n - k) : 0;
    }
}

}  // namespace game
