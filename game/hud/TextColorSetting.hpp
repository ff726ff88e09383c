#pragma once
// A palette for labels: colour 1, colour 2, and 3 on from the list.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class TextColorSetting final : public engine::Component {
  public:
    engine::Color color1 = engine::Color::White();
    engine::Color color2 = engine::Color::White();
    std::vector<engine::Color> colorList;

    engine::Color GetColorByNum(int num) const;
    engine::Color color3() const { return GetColorByNum(3); }
    engine::Color color4() const { return GetColorByNum(4); }
    engine::Color color5() const { return GetColorByNum(5); }
};

}  // namespace game
