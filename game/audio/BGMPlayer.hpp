#pragma once
// Background music: one clip once or looped, or a list in order or at random, through the one
// music player that every BGMPlayer shares, so a new scene's music replaces the old one.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
}

namespace game {

enum class AudioPlayType {
    SinglePlay_Once = 0,
    SinglePlay_Loop = 1,
    MultyPlay_Loop = 2,
    MultyPlay_Random = 3
};
enum class PlayingState { WaitPlaying = 0, Playing = 1 };

class BGMPlayer final : public engine::Component {
  public:
    AudioPlayType PlayType = AudioPlayType::SinglePlay_Once;
    float DelayTime = 0;
    std::string SingleClip;  // resource paths
    std::vector<std::string> MultyClips;
    int multPlayingindex = 0;
    static inline engine::Ref<engine::AudioSource> playingAudio;
    PlayingState state = PlayingState::WaitPlaying;
    bool IsFirstPlay = true;
    // The settings panel's music switch: set it, then FlushBGMPlaying(). Saved as muted under
    // kMusicMuteKey, read back when the sound manager wakes.
    static inline bool IsMusicOn = true;
    static constexpr const char* kMusicMuteKey = "IsMuteMusic";

    void Update() override;
    void StartPlay();
    static void FlushBGMPlaying();

  private:
    bool IsMulti() const;
    int NextIndex();
    void MoveOn(int played);
};

}  // namespace game
