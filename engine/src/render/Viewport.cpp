#include "engine/render/Viewport.hpp"

#include "engine/render/Screen.hpp"

namespace engine {

Viewport FitGameArea(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Integer cross-multiplication keeps the exact 9:16 fit free of rounding drift.
    const long long dw = Screen::kDesignWidth, dh = Screen::kDesignHeight;
    Viewport v;
    if (static_cast<long long>(windowWidth) * dh <= static_cast<long long>(windowHeight) * dw) {
        v.width = windowWidth;
        v.height = static_cast<int>(windowWidth * dh / dw);
    } else {
        v.height = windowHeight;
        v.width = static_cast<int>(windowHeight * dw / dh);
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
    return Vec2{x, float(area.height) - y};
}

}  // namespace engine
