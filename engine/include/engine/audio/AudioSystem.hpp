#pragma once
// The mixer (SDL2_mixer), opened once when the system is made and closed with the engine. Opening
// never fails the game: with no usable device it logs one line and every call plays nothing. Headless
// runs ask for SDL's "dummy" driver; an SDL_AUDIODRIVER set in the environment wins (tests use "disk").
//
// Channels are shared out as AudioChannels says; music is the mixer's one music stream, with an end
// callback delivered on the main thread at the start of the next frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

// SDL2_mixer's handles: declared, so that users of the engine need none of its headers.
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip;

struct AudioOptions {
    std::string driver;      // SDL audio driver to prefer ("" lets SDL choose)
    int frequency = 44100;   // frames per second
    int bufferFrames = 512;  // one mixer buffer: the latency floor
};

class AudioSystem final : public EngineSystem {
  public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running engine's mixer, opened on first use with default options.
    static AudioSystem& Get();

    // Stops everything and closes the device (the engine does it at its end); calls after it play nothing.
    void Close();
    bool isOpen() const { return open_; }
    const std::string& driver() const { return driver_; }
    // SDL's "dummy" driver mixes in real time but nobody hears it: clips are then played as silence of
    // their own length, read from the file's header, instead of being decoded.
    bool discardsOutput() const { return open_ && driver_ == "dummy"; }
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int bufferFrames() const { return bufferFrames_; }

    // Everything holds while paused (the window lost its focus) and goes on where it was.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void SetEffectsVolume(float volume);  // 0 ... 1, channels of the pool and the players
    float effectsVolume() const { return effectsVolume_; }
    void SetMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

    // Frames mixed since the mixer opened (counted on the mixer's thread).
    std::uint64_t mixedFrames() const { return mixedFrames_.load(std::memory_order_acquire); }
    // Sees every mixed buffer on the mixer's thread: interleaved 16-bit samples, frames, and the
    // index of its first frame. Keep it short; it must not call back into the mixer.
    using MixTap = std::function<void(const std::int16_t* samples, int frames, std::uint64_t firstFrame)>;
    void SetMixTap(MixTap tap);

    // Effect channels (AudioSource, SoundPool). `base` is the sound's own volume.
    int ClaimPlayerChannel(const void* owner);
    void ReleasePlayerChannel(int channel, const void* owner);
    bool HoldsChannel(int channel, const void* owner) const;
    void PlayOnChannel(int channel, Mix_Chunk* chunk, bool loop, float base);

    // The music stream: one at a time, owned by whoever played last.
    void PlayMusic(Mix_Music* music, bool loop, float base, const void* owner);
    void StopMusic(const void* owner);
    bool IsMusicPlaying(const void* owner) const;
    // Called (main thread) once a music that was not stopped or replaced has played to its end.
    void SetMusicEnded(std::function<void()> callback) { musicEnded_ = std::move(callback); }

    void BeginFrame() override;

  private:
    static void PostMix(void* self, std::uint8_t* stream, int bytes);
    void ApplyChannelVolume(int channel);

    bool open_ = false;
    std::string driver_;
    int frequency_ = 0, outputChannels_ = 0, bufferFrames_ = 0;
    bool paused_ = false;
    float effectsVolume_ = 1, musicVolume_ = 1, musicBase_ = 1;
    std::atomic<std::uint64_t> mixedFrames_{0};
    std::mutex tapMutex_;
    MixTap tap_;
    std::vector<const void*> channelOwner_;   // player range, by channel - kPlayerFirst
    std::vector<std::uint64_t> channelUsed_;  // when each was last claimed or played
    std::vector<float> channelBase_;          // every channel's own volume
    std::uint64_t useClock_ = 0;
    const void* musicOwner_ = nullptr;
    std::function<void()> musicEnded_;
};

}  // namespace engine
