/*
 * Walks the angle from start to end and places one child per step, in world space around the
 * setter's position.
 */
#include "game/mechanics/SmartSetRoundPos.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/util/RotationHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(SmartSetRoundPos) {
    type.Field("startRotation", &SmartSetRoundPos::startRotation)
        .Field("endRotation", &SmartSetRoundPos::endRotation)
        .Field("radios", &SmartSetRoundPos::radios)
        .Field("IsRotateToR", &SmartSetRoundPos::IsRotateToR)
        .Field("rotateOffset", &SmartSetRoundPos::rotateOffset);
}

void SmartSetRoundPos::SetRotatePos() {
    const auto children = Children();
    if (children.empty()) return;
    // The default is written back to the field, so it stays 360 afterwards.
    if (startRotation == 0 && endRotation == 0) endRotation = 360;
    const bool full = startRotation == 0 && endRotation == 360;
    const float n = static_cast<float>(children.size());
    // On a full circle 0 and 360 coincide, so 4 children stand 90 apart. An open arc fills both
    // ends: 4 children from 0 to 90 stand 30 apart.
    const float step = full ? 360 / n : (children.size() > 1 ? (endRotation - startRotation) / (n - 1) : 0);
    const engine::Vec2 centre = transform().position().xy();
    std::size_t i = 0;
    // One child per angle; a step of 0 (one child) places it once.
    for (float theta = startRotation; theta <= endRotation && i < children.size(); theta += step) {
        const engine::Vec2 p = centre + RotationHelper::RotateVec2({0, 1}, -theta) * radios;
        children[i]->SetPosition(engine::Vec3{p.x, p.y, 0});
        // Turns the child by the same angle as its place on the arc, plus the offset.
        if (IsRotateToR) children[i]->SetLocalRotation(-theta + rotateOffset);
        ++i;
        if (!(step > 0)) break;
    }
}

}  // namespace game
