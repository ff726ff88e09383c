/*
 * Derives the camera size and screen metrics from the screen's dimensions in two passes. Init, run
 * from Awake, writes the AppConfig values and scales the camera through AdjustCameraWidth; Start
 * then reads the camera size back and fills the extents behind the getters. Init takes the shorter
 * side as the width in either orientation, while Start uses width and height as reported.
 */
#include "game/gameplay/CameraController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "game/data/AppConfig.hpp"

namespace game {

SHARDFALL_COMPONENT(CameraController) {
    type.Field("cav", &CameraController::cav);
}

namespace {
// The canvas reference is static and not tied to one controller's life, so it is cleared through
// the engine's reset hook.
const engine::StaticReset kReset([] { CameraController::cavas.reset(); });

// Tries the component's own object before the main camera, the reverse of AdjustCameraWidth; both
// find the same camera when the controller sits on the main one.
engine::Camera* GameCamera(const engine::Component& self) {
    if (auto* own = self.GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}
}  // namespace

void CameraController::Init() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const int L = std::max(w, h), S = std::min(w, h);
    if (S <= 0) return;  // no screen yet: keep the design values
    AppConfig::SCREEN_WIDTH = S;
    AppConfig::SCREEN_HEIGHT = L;
    AppConfig::SCREEN_WIDTH_HALF = static_cast<int>(std::floor(S * 0.5));
    AppConfig::SCREEN_HEIGHT_HALF = static_cast<int>(std::floor(L * 0.5));
    // A long side of 2560 pixels gives a rate of 0.5.
    AppConfig::MouseDragMoveRate = 1280.0f / static_cast<float>(L);
    AdjustCameraWidth();
    if (cav) {
        cav->matchWidthOrHeight = 0;
        cavas = &cav->gameObject();
    }
    // The frame rate is held at 60 by the run loop's pacer.
}

void CameraController::AdjustCameraWidth() {
    auto* cam = engine::Camera::main();
    if (!cam) cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const float L = static_cast<float>(std::max(engine::Screen::width(), engine::Screen::height()));
    const float S = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
    // The size is multiplied in place, so a second call scales the already scaled value. A screen
    // with the design's proportions gives a factor of 1; a 2:1 screen against a 16:9 design would
    // give 1.125. Init returns early on an empty screen, so S is not zero when called from there.
    cam->orthographicSize *= static_cast<float>(AppConfig::DESIGN_SCREEN_WIDTH) /
                             static_cast<float>(AppConfig::DESIGN_SCREEN_HEIGHT) * L / S;
    AppConfig::CameraSize = cam->orthographicSize;
}

void CameraController::Start() {
    _screenWidth = static_cast<float>(engine::Screen::width());
    _screenHeight = static_cast<float>(engine::Screen::height());
    _screeScaleW = _screenWidth / 720.0f;
    const auto* cam = GameCamera(*this);
    const float h = cam ? cam->orthographicSize : AppConfig::CameraSize;
    // Half the height is the orthographic size, and half the width is that times the aspect ratio:
    // a 720 by 1280 screen with size 6.4 gives 3.6. A zero height gives zero widths instead of a
    // division by zero.
    _aspectRatio = _screenHeight > 0 ? _screenWidth / _screenHeight : 0;
    _cameraSizeHeightHalf = h;
    _cameraSizeWidthHalf = _aspectRatio * h;
    _cameraSizeHeight = 2 * h;
    _cameraSizeWidth = 2 * _cameraSizeWidthHalf;
}

}  // namespace game
