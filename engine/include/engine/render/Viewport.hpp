#pragma once
// Where the 9:16 game area sits in a window: the largest such rectangle, centred, with bars on
// the sides or top and bottom.
#include <optional>

#include "engine/core/Math.hpp"

namespace engine {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // from the window's upper left corner
    bool operator==(const Viewport&) const = default;
};

Viewport FitGameArea(int windowWidth, int windowHeight);
// A window point (pixels from the upper left) in game-area pixels from the lower left; nullopt
// outside the game area.
std::optional<Vec2> WindowToGame(const Viewport& area, Vec2 windowPoint);

}  // namespace engine
