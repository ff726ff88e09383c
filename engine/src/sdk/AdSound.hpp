#pragma once
// The soundtrack of a playing ad. It never opens the audio device: when the engine's mixer is
// open the PCM goes to a free channel, otherwise the ad plays silent. Kept apart so the sound can
// later go through the engine's audio instead.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sdk/VideoDecoder.hpp"

namespace engine::sdk {

// The mixer's output format when it is open.
std::optional<PcmFormat> OpenMixerFormat();

class AdSound {
  public:
    AdSound() = default;
    ~AdSound() { Stop(); }
    AdSound(const AdSound&) = delete;
    AdSound& operator=(const AdSound&) = delete;

    // Plays `pcm` (in the mixer's format) once; false when the mixer is closed or full.
    bool Play(std::vector<std::int16_t> pcm);
    void Stop();

  private:
    std::vector<std::int16_t> pcm_;  // the chunk points into this until stopped
    void* chunk_ = nullptr;
    int channel_ = -1;
};

}  // namespace engine::sdk
