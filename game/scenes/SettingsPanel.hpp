#pragma once
// The settings panel: sound effects and music switched on or off, saved at once
// ("IsMuteSoundEffct" and "IsMuteMusic"; true means muted).
#include "engine/core/Component.hpp"
#include "game/audio/BGMPlayer.hpp"

namespace game {

class SettingsPanel final : public engine::Component {
  public:
    static constexpr const char* kSoundKey = "IsMuteSoundEffct";
    static constexpr const char* kMusicKey = BGMPlayer::kMusicMuteKey;
    static constexpr const char* kOnPicture = "Image/UI/toggle_on";
    static constexpr const char* kOffPicture = "Image/UI/toggle_off";

    void Awake() override;

    void ToggleSound();
    void ToggleMusic();

  private:
    void Toggle(const char* key, const char* path);
    // Shows a switch as on when its sound is not muted.
    void Show(const char* key, const char* path);
};

}  // namespace game
