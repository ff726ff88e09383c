/*
 * Sets the CanvasScaler's match value from the screen's aspect ratio, and does nothing without a
 * scaler.
 */
#include "game/scenes/UIScale.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"

namespace game {

SHARDFALL_COMPONENT(UIScale) {}

void UIScale::Start() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const float ratio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // 1920 x 1080 is exactly 16:9 and gives 1; 1024 x 768, about 1.33, gives 0.
    scaler->matchWidthOrHeight = ratio >= 16.0f / 9.0f ? 1.0f : 0.0f;
}

}  // namespace game
