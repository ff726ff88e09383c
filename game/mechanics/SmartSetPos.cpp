/*
 * Places children by index in local space, with z set to 0.
 */
#include "game/mechanics/SmartSetPos.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(SmartSetPos) {
    type.Field("startPos", &SmartSetPos::startPos)
        .Field("XposOffset", &SmartSetPos::XposOffset)
        .Field("YposOffset", &SmartSetPos::YposOffset);
}

void SmartSetPos::SetPos() {
    const auto children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const float k = static_cast<float>(i);
        // Start (1, 0) and offsets (2, 0.5) put child 3 at (7, 1.5).
        children[i]->SetLocalPosition({startPos.x + k * XposOffset, startPos.y + k * YposOffset, 0});
    }
}

}  // namespace game
