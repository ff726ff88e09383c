/*
 * Gives each child an AutoMove with an open and a closed position, plus delays that depend on its
 * pair.
 */
#include "game/mechanics/SmartSetDoorOpen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/mechanics/AutoMove.hpp"

namespace game {

SHARDFALL_COMPONENT(SmartSetDoorOpen) {
    type.Field("Offset", &SmartSetDoorOpen::Offset)
        .Field("OffsetDoors", &SmartSetDoorOpen::OffsetDoors)
        .Field("changeX", &SmartSetDoorOpen::changeX)
        .Field("isStartOpen", &SmartSetDoorOpen::isStartOpen);
}

void SmartSetDoorOpen::SetPos() {
    const auto children = Children();
    if (children.empty()) return;
    // Index of the last pair: 5 or 6 children both give 2.
    const int h = (static_cast<int>(children.size()) - 1) / 2;
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Transform& t = *children[i];
        auto& move = t.gameObject().GetOrAddComponent<AutoMove>();
        // The present position is taken as closed, so the children must stand closed when this
        // runs.
        const engine::Vec2 closed = t.localPosition().xy();
        const float shift = i % 2 == 0 ? -Offset : Offset;
        const engine::Vec2 open = changeX ? closed + engine::Vec2{shift, 0} : closed + engine::Vec2{0, shift};
        if (isStartOpen) {
            t.SetLocalPosition(engine::Vec3{open.x, open.y, 0});
            // Points at the closed entry of posList, as the child already stands at the open one.
            move.PosIndex = 1;
        }
        const float pair = static_cast<float>(i / 2);
        move.isClosePath = false;
        move.LockX = !changeX;
        move.LockY = changeX;
        move.posList = {open, closed};
        move.delayTime = OffsetDoors * pair;
        // Both delays add up to the same total for each pair: with h = 2 and OffsetDoors 0.1, pair
        // 0 gets 0 and 0.2, pair 2 gets 0.2 and 0.
        move.enddelayTime = std::max(0.0f, OffsetDoors * static_cast<float>(h) - OffsetDoors * pair);
    }
}

}  // namespace game
