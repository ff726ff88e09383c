#pragma once
// Scales a canvas from its reference resolution to the screen: following the width
// (`matchWidthOrHeight` 0), the height (1), or a blend between them measured in doublings.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // the factor of ConstantPixelSize

    // Screen pixels per canvas unit on a screen of this size.
    float Factor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
