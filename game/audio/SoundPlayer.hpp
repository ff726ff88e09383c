#pragma once
// Plays one clip when its object is made (after an optional delay) or each time a button is
// pressed. It tries the sound pool first and falls back to an audio player of its own.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
}

namespace game {

enum class SoundEffectPlayType { PlayAtStart = 0, PlayOnClick = 1 };

class SoundPlayer final : public engine::Component {
  public:
    SoundEffectPlayType playtype = SoundEffectPlayType::PlayAtStart;
    float DelayTime = 0;
    std::string audioClip;  // resource path, e.g. "sound/Click1"
    engine::Ref<engine::GameObject> button;
    bool IsNeedCreateNewObject = false;
    float newObjectdeadTime = 5;
    bool DontUseAndroidSoundPool = false;
    // Master switch of every SoundPlayer; on, as players expect (the saved mute flag still applies).
    static inline bool IsSoundEffectOn = true;
    engine::Ref<engine::AudioSource> playingAudio;

    void Awake() override;
    void Update() override;
    void StartPlay();
};

}  // namespace game
