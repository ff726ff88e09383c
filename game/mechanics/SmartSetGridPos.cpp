/*
 * Turns each child's index into a column and a row and sets its local position from them.
 */
#include "game/mechanics/SmartSetGridPos.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(SmartSetGridPos) {
    type.Field("startPos", &SmartSetGridPos::startPos)
        .Field("XposOffset", &SmartSetGridPos::XposOffset)
        .Field("YposOffset", &SmartSetGridPos::YposOffset)
        .Field("GridX", &SmartSetGridPos::GridX);
}

void SmartSetGridPos::SetPos() {
    const auto children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int n = static_cast<int>(i);
        // With GridX 10, child 23 lands in column 3, row 2. The test also keeps a zero GridX out
        // of the division.
        const int c = GridX > 0 ? n % GridX : n;
        const int r = GridX > 0 ? n / GridX : 0;
        children[i]->SetLocalPosition({startPos.x + static_cast<float>(c) * XposOffset,
                                       startPos.y - static_cast<float>(r) * YposOffset, 0});
    }
}

}  // namespace game
