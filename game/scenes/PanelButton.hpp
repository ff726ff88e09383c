#pragma once
// A button for the panels: closes the top panel, opens another panel over it, closes them all, or
// (the game screen's pause button) does what Escape does.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

enum class PanelButtonAction { CloseTop, OpenPanel, CloseAll, TogglePause };

class PanelButton final : public engine::Component {
  public:
    PanelButtonAction action = PanelButtonAction::CloseTop;
    std::string panel;  // the template OpenPanel opens

    void Awake() override;
    void Press();
};

}  // namespace game
