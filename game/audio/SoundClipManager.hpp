#pragma once
// The sound-effect manager: one for the whole run (its object survives scene loads; later copies
// remove themselves). It keeps the clips by name, ten audio players used in rotation, and the saved
// mute flag of the effects.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AndroidSoundCenter;

class SoundClipManager final : public engine::Component {
  public:
    static inline SoundClipManager* instance = nullptr;

    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> _soundDictionary;
    std::vector<std::string> audioArray;         // clips (resource paths) decoded at start-up
    std::vector<std::string> andriodAudioArray;  // files the sound pool loads at its start-up
    int NumPlayer = 10;
    std::vector<engine::Ref<engine::AudioSource>> playerList;
    int FreePlayerIndex = 0;
    std::string soundFileDir = "sound/";
    bool _IsMuteSoundEffct = false;
    engine::Ref<AndroidSoundCenter> androidSound;

    bool IsMuteSoundEffct() const { return _IsMuteSoundEffct; }
    // Saved at once under "IsMuteSoundEffct" (the settings panel's effects switch).
    void SetIsMuteSoundEffct(bool mute);

    void Awake() override;
    void OnDestroy() override;

    void playGameSoundEffect(std::string_view soundFileName, bool checkAndroidPlay);
    engine::AudioSource* GetAFreePlayer();
    // The clip cached under its name, decoded when it is new.
    std::shared_ptr<engine::AudioClip> GetLoadedClip(const std::shared_ptr<engine::AudioClip>& clip);
    std::shared_ptr<engine::AudioClip> GetClip(std::string_view audioEffectName) const;

  private:
    bool isInstance_ = false;
};

}  // namespace game
