#include "game/scenes/CameraAdjust.hpp"

#include <cmath>

#include "engine/core/Reflection.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace game {

SHARDFALL_COMPONENT(CameraAdjust) {}

void CameraAdjust::Start() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const double w = engine::Screen::width(), h = engine::Screen::height();
    double v = 1080;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (h / w > 1080.0 / 1920.0) v = std::nearbyint(1920.0 / w * h);
    cam->fieldOfView = static_cast<float>(v / 1080.0 * cam->fieldOfView);
}

}  // namespace game
