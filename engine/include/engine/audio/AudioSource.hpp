#pragma once
// An audio player on an object. An effect player holds one mixer channel of the player range while
// it lives (taken on its first Play; when all are held, the one idle the longest, else the oldest
// sound, is taken over). Playing again cuts off what it was playing. A music player plays through the
// one music stream of the mixer instead; the latest music player to Play owns it.
#include <memory>

#include "engine/core/Component.hpp"

namespace engine {

class AudioClip;

class AudioSource final : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;    // 0 ... 1, times the mixer's effects or music volume
    bool music = false;  // through the music stream instead of a channel

    ~AudioSource() override;
    void OnDestroy() override;

    // Plays `clip` from its start (nothing without a clip or a mixer).
    void Play();
    void Stop();
    bool isPlaying() const;
    // The channel it holds, -1 for none (and always for music).
    int channel() const { return channel_; }

  private:
    int channel_ = -1;
};

}  // namespace engine
