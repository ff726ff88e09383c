/*
 * Ties a button's click to one of GamePanel's static actions, chosen by a field. Awake installs
 * the click through CompmentHelper, and Press picks the call.
 */
#include "game/scenes/PanelButton.hpp"

#include "engine/core/Reflection.hpp"
#include "game/scenes/GamePanel.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(PanelButton) {
    // The names stand for the enum's values by position, so both lists must keep the same order.
    type.Enum("action", &PanelButton::action, {"CloseTop", "OpenPanel", "CloseAll", "TogglePause"})
        .Field("panel", &PanelButton::panel);
}

void PanelButton::Awake() {
    CompmentHelper::SetButtonCall(&transform(), [this] { Press(); });
}

void PanelButton::Press() {
    switch (action) {
        case PanelButtonAction::CloseTop:
            GamePanel::CloseTop();
            break;
        case PanelButtonAction::OpenPanel:
            GamePanel::Open(panel);
            break;
        case PanelButtonAction::CloseAll:
            GamePanel::CloseAll();
            break;
        case PanelButtonAction::TogglePause:
            GamePanel::TogglePause();
            break;
    }
}

}  // namespace game
