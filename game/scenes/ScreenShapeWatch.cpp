/*
 * Fits the main camera again after a change of screen size. Start divides the fit's factor out of
 * the camera's size, which relies on the fit having run before it; LateUpdate restores that size
 * and reruns the controller.
 */
#include "game/scenes/ScreenShapeWatch.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "game/gameplay/CameraController.hpp"

namespace game {

SHARDFALL_COMPONENT(ScreenShapeWatch) {}

namespace {
// How much the camera fit widened the view for this screen.
float FitFactor(int w, int h) {
    const float L = static_cast<float>(std::max(w, h)), S = static_cast<float>(std::min(w, h));
    // 1280 by 720 gives 1 and 1440 by 720 gives 1.125, in either orientation.
    return S > 0 ? 720.0f / 1280.0f * L / S : 1.0f;
}
}  // namespace

void ScreenShapeWatch::Start() {
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    if (auto* cam = engine::Camera::main()) designSize_ = cam->orthographicSize / FitFactor(width_, height_);
}

void ScreenShapeWatch::LateUpdate() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    auto* cam = engine::Camera::main();
    auto* fit = cam ? cam->GetComponent<CameraController>() : nullptr;
    if (!fit || designSize_ <= 0) return;
    cam->orthographicSize = designSize_;
    fit->Init();
    fit->Start();
}

}  // namespace game
