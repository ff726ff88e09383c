/*
 * Fits a letterboxed game rectangle into a window and turns window points into game coordinates
 * with y pointing up.
 */
#include "engine/render/Viewport.hpp"

#include "engine/render/Screen.hpp"

namespace engine {

Viewport FitGameArea(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Integer cross-multiplication keeps the exact fits free of rounding drift.
    const long long w = windowWidth, h = windowHeight;
    Viewport v{0, 0, windowWidth, windowHeight};
    // At most one side shrinks: were the limit 2:1, a 500 by 200 window would give 400 by 200 at x
    // 50.
    if (w * kMostWide.y > h * kMostWide.x) {
        v.width = static_cast<int>(h * kMostWide.x / kMostWide.y);
    } else if (w * kMostTall.y < h * kMostTall.x) {
        v.height = static_cast<int>(w * kMostTall.y / kMostTall.x);
    }
    if (v.width < 1) v.width = 1;
    if (v.height < 1) v.height = 1;
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

std::optional<Vec2> WindowToGame(const Viewport& area, Vec2 p) {
    float x = p.x - float(area.x), y = p.y - float(area.y);
    if (x < 0 || y < 0 || x >= float(area.width) || y >= float(area.height)) return std::nullopt;
    // Flips y: with height 100, a point at the top, y 0, becomes 100.
    return Vec2{x, float(area.height) - y};
}

}  // namespace engine
