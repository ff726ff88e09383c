#include "engine/ui/CanvasScaler.hpp"

#include <cmath>

#include "engine/core/Reflection.hpp"

namespace engine {

SHARDFALL_COMPONENT(CanvasScaler) {
    type.Enum("uiScaleMode", &CanvasScaler::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"})
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::Factor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    // Blending in log space keeps a 2x wider and 2x shorter screen at 1x when matching halfway.
    float w = std::log2(float(screenWidth) / referenceResolution.x);
    float h = std::log2(float(screenHeight) / referenceResolution.y);
    return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
