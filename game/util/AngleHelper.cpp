#include "game/util/AngleHelper.hpp"

#include <cmath>

namespace game {

float AngleHelper::LimitAngleIn0_360(float angle) {
    const float a = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
    // A tiny negative angle comes back as 360 in float; that is 0.
    return a >= 360.0f ? 0.0f : a;
}

float AngleHelper::LimitAngleInNPI_PI(float angle) {
    const float a = LimitAngleIn0_360(angle);
    return a > 180 ? a - 360 : a;
}

}  // namespace game
