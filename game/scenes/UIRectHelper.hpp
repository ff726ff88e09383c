#pragma once
// Sets a UI rectangle's anchors or pivot from a named preset.
#include "engine/ui/RectTransform.hpp"

namespace game {

// The compound names are the sum of a horizontal and a vertical part.
enum class AnchorPresets {
    h_left = 1,
    h_center = 2,
    h_right = 3,
    v_top = 10,
    v_mid = 20,
    v_bottom = 30,
    TopLeft = 11,
    TopCenter = 12,
    TopRight = 13,
    MiddleLeft = 21,
    MiddleCenter = 22,
    MiddleRight = 23,
    BottomLeft = 31,
    BottonCenter = 32,
    BottomRight = 33,
    BottomStretch = 34,
    VertStretchLeft = 35,
    VertStretchRight = 36,
    VertStretchCenter = 37,
    HorStretchTop = 38,
    HorStretchMiddle = 39,
    HorStretchBottom = 40,
    StretchAll = 41,
};

enum class PivotPresets {
    TopLeft = 11,
    TopCenter = 12,
    TopRight = 13,
    MiddleLeft = 21,
    MiddleCenter = 22,
    MiddleRight = 23,
    BottomLeft = 31,
    BottomCenter = 32,
    BottomRight = 33,
};

class UIRectHelper {
  public:
    // The anchored position always becomes the offset; presets without anchors of their own
    // (the single parts and BottomStretch) change nothing else.
    static void SetAnchor(engine::RectTransform& source, AnchorPresets align, int offsetX = 0,
                          int offsetY = 0);
    // A value outside the nine presets leaves the pivot alone.
    static void SetPivot(engine::RectTransform& source, PivotPresets preset);
};

}  // namespace game
