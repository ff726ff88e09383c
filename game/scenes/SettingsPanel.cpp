/*
 * Awake wires both buttons and draws the saved state. A click flips the saved flag and its picture
 * through Toggle, then the handler reads the flag back and applies it to the running audio, so the
 * save is the one source of the state.
 */
#include "game/scenes/SettingsPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(SettingsPanel) {}

void SettingsPanel::Awake() {
    CompmentHelper::SetButtonCall(&transform(), "sound/toggle", [this] { ToggleSound(); });
    CompmentHelper::SetButtonCall(&transform(), "music/toggle", [this] { ToggleMusic(); });
    Show(kSoundKey, "sound/toggle");
    Show(kMusicKey, "music/toggle");
}

// The switches act on the sound at once, not only at the next start.
void SettingsPanel::ToggleSound() {
    Toggle(kSoundKey, "sound/toggle");
    if (SoundClipManager::instance)
        SoundClipManager::instance->SetIsMuteSoundEffct(GameDataSave::GetBool(kSoundKey, false));
}

void SettingsPanel::ToggleMusic() {
    Toggle(kMusicKey, "music/toggle");
    // The save holds "muted" and the player holds "on", hence the negation. The flag has to change
    // before FlushBGMPlaying is called.
    BGMPlayer::IsMusicOn = !GameDataSave::GetBool(kMusicKey, false);
    BGMPlayer::FlushBGMPlaying();
}

void SettingsPanel::Toggle(const char* key, const char* path) {
    // A key not saved yet reads as false, so the first click mutes.
    GameDataSave::SetBool(key, !GameDataSave::GetBool(key, false));
    Show(key, path);
}

void SettingsPanel::Show(const char* key, const char* path) {
    auto* image = CompmentHelper::SaveGetCompment<engine::Image>(&transform(), path);
    if (image) image->SetSprite(GameDataSave::GetBool(key, false) ? kOffPicture : kOnPicture);
}

}  // namespace game
