/*
 * Turns preset values into the numbers a RectTransform needs: anchors come from a table, pivots
 * are computed from the digits of the enum value. Coordinates run from 0 to 1, with x = 0 at the
 * left and y = 0 at the bottom.
 */
#include "game/scenes/UIRectHelper.hpp"

#include <optional>
#include <utility>

namespace game {

namespace {
using engine::Vec2;

// Gives the lower-left and upper-right anchor. Equal points pin the rectangle to one spot, while
// points that differ on an axis stretch it along that axis: HorStretchTop spans x from 0 to 1 at y
// = 1. Presets without an entry give nullopt, and SetAnchor then skips the anchors.
std::optional<std::pair<Vec2, Vec2>> Anchors(AnchorPresets p) {
    switch (p) {
        case AnchorPresets::TopLeft:
            return std::pair{Vec2{0, 1}, Vec2{0, 1}};
        case AnchorPresets::TopCenter:
            return std::pair{Vec2{0.5f, 1}, Vec2{0.5f, 1}};
        case AnchorPresets::TopRight:
            return std::pair{Vec2{1, 1}, Vec2{1, 1}};
        case AnchorPresets::MiddleLeft:
            return std::pair{Vec2{0, 0.5f}, Vec2{0, 0.5f}};
        case AnchorPresets::MiddleCenter:
            return std::pair{Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}};
        case AnchorPresets::MiddleRight:
            return std::pair{Vec2{1, 0.5f}, Vec2{1, 0.5f}};
        case AnchorPresets::BottomLeft:
            return std::pair{Vec2{0, 0}, Vec2{0, 0}};
        case AnchorPresets::BottonCenter:
            return std::pair{Vec2{0.5f, 0}, Vec2{0.5f, 0}};
        case AnchorPresets::BottomRight:
            return std::pair{Vec2{1, 0}, Vec2{1, 0}};
        case AnchorPresets::VertStretchLeft:
            return std::pair{Vec2{0, 0}, Vec2{0, 1}};
        case AnchorPresets::VertStretchRight:
            return std::pair{Vec2{1, 0}, Vec2{1, 1}};
        case AnchorPresets::VertStretchCenter:
            return std::pair{Vec2{0.5f, 0}, Vec2{0.5f, 1}};
        case AnchorPresets::HorStretchTop:
            return std::pair{Vec2{0, 1}, Vec2{1, 1}};
        case AnchorPresets::HorStretchMiddle:
            return std::pair{Vec2{0, 0.5f}, Vec2{1, 0.5f}};
        case AnchorPresets::HorStretchBottom:
            return std::pair{Vec2{0, 0}, Vec2{1, 0}};
        case AnchorPresets::StretchAll:
            return std::pair{Vec2{0, 0}, Vec2{1, 1}};
        default:
            return std::nullopt;
    }
}
}  // namespace

void UIRectHelper::SetAnchor(engine::RectTransform& source, AnchorPresets align, int offsetX, int offsetY) {
    source.SetAnchoredPosition({static_cast<float>(offsetX), static_cast<float>(offsetY)});
    if (auto a = Anchors(align)) source.SetAnchors(a->first, a->second);
}

void UIRectHelper::SetPivot(engine::RectTransform& source, PivotPresets preset) {
    const int v = static_cast<int>(preset);
    // The ones digit is the column from left to right and the tens digit the row from top to
    // bottom. MiddleRight, 23, gives h = 3 and row = 2, so the pivot is (1, 0.5); BottomLeft, 31,
    // gives (0, 0).
    const int h = v % 10, row = v / 10;
    if (h < 1 || h > 3 || row < 1 || row > 3) return;
    source.SetPivot({(h - 1) * 0.5f, 1 - (row - 1) * 0.5f});
}

}  // namespace game
