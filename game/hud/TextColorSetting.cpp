/*
 * Turns a colour number into a palette colour, with opaque black for a number that has no entry.
 */
#include "game/hud/TextColorSetting.hpp"

#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(TextColorSetting) {
    type.Field("color1", &TextColorSetting::color1)
        .Field("color2", &TextColorSetting::color2)
        .Field("colorList", &TextColorSetting::colorList);
}

engine::Color TextColorSetting::GetColorByNum(int num) const {
    if (num == 1) return color1;
    if (num == 2) return color2;
    // Testing num first keeps the unsigned index from wrapping; 3 reads colorList[1].
    if (num >= 3 && colorList.size() > static_cast<std::size_t>(num - 2))
        return colorList[static_cast<std::size_t>(num - 2)];
    return {0, 0, 0, 1};
}

}  // namespace game
