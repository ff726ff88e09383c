#pragma once
// Where the game area sits in a window. The game is portrait: it takes the whole window for every
// shape from a 9:21 phone to a 3:4 tablet, and the largest centred rectangle of the nearest of
// those two shapes beyond them (bars on the sides of a wide window, above and below a very tall
// one).
#include <optional>

#include "engine/core/Math.hpp"

namespace engine {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // from the window's upper left corner
    bool operator==(const Viewport&) const = default;
};

// Width and height of the widest and the tallest shape the game area takes.
struct AreaShape {
    long long x, y;
};
inline constexpr AreaShape kMostWide{3, 4};
inline constexpr AreaShape kMostTall{9, 21};

Viewport FitGameArea(int windowWidth, int windowHeight);
// A window point (pixels from the upper left) in game-area pixels from the lower left; nullopt
// outside the game area.
std::optional<Vec2> WindowToGame(const Viewport& area, Vec2 windowPoint);

}  // namespace engine
