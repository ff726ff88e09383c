/*
 * Puts the mutable screen, camera and debug values back to their defaults through an engine reset
 * hook.
 */
#include "game/data/AppConfig.hpp"

#include "engine/core/Engine.hpp"

namespace game {

namespace {
const engine::StaticReset g_reset([] { AppConfig::ResetStartValues(); });
}

void AppConfig::ResetStartValues() {
    DEBUGGING = false;
    DESIGN_SCREEN_WIDTH = 720;
    DESIGN_SCREEN_HEIGHT = 1280;
    CameraSize = 6.4f;
    SCREEN_WIDTH = 720;
    SCREEN_HEIGHT = 1280;
    // Written out, not computed: 720 / 2 and 1280 / 2.
    SCREEN_WIDTH_HALF = 360;
    SCREEN_HEIGHT_HALF = 640;
    MouseDragMoveRate = 1;
}

}  // namespace game
