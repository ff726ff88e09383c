#pragma once
// A panel over the game screen (pause, settings, level list). Open panels stack up: Escape (or
// the Android back key) closes the top one, and opens the pause panel when none is open. While
// any panel that pauses is open the game's time stands still.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
}

namespace game {

class GamePanel final : public engine::Component {
  public:
    static constexpr const char* kPausePanel = "UI/Panels/PausePanel";
    static constexpr const char* kSettingsPanel = "UI/Panels/SettingsPanel";
    static constexpr const char* kLevelListPanel = "UI/Panels/LevelListPanel";

    bool pausesGame = true;

    void Awake() override;
    void OnDestroy() override;

    // Opens a panel template on the main canvas through UICommen; null when it cannot be made.
    static engine::GameObject* Open(const std::string& templatePath);
    // The level list, for the level number on the game screen to open.
    static engine::GameObject* OpenLevelList() { return Open(kLevelListPanel); }
    // Closes the top panel; false when none is open.
    static bool CloseTop();
    static void CloseAll();
    // What Escape does: closes the top panel, or opens the pause panel when none is open.
    static void TogglePause();
    // Open panels, oldest first.
    static const std::vector<GamePanel*>& Open();

  private:
    static void UpdatePause();
    bool closing_ = false;  // closed, going at the end of the frame
};

// On the game screen: Escape and the Android back key close the top panel or open the pause
// panel.
class PanelKeys final : public engine::Component {
  public:
    void Update() override;
};

}  // namespace game
