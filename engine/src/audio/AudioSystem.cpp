/*
 * Owns the SDL_mixer device and shares out its channels and its one music track. Callers pass an
 * owner pointer, which is compared but never dereferenced, to claim a channel or the music and
 * later to prove they still hold it. Each volume is a master level times a base kept per channel
 * or for the music, so either can change alone. The mixer's thread reaches this object through
 * PostMix and a finished flag, which BeginFrame turns into a callback on the game's thread.
 * Without a device open_ stays false and playback calls do nothing.
 */
#include "engine/audio/AudioSystem.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioChannels.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
// SDL_mixer's end hook takes no context and runs on the mixer's thread: it only raises a flag.
std::atomic<bool> g_musicFinished{false};
void OnMusicFinished() {
    g_musicFinished.store(true, std::memory_order_release);
}

// Stops the music without raising the end-of-music flag.
void HaltMusicUnheard() {
    // Mix_HaltMusic calls the finished hook too, so the hook comes off first. The flag is cleared
    // after the halt because the track may have ended by itself just before.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    g_musicFinished = false;
    Mix_HookMusicFinished(&OnMusicFinished);
}

// Maps 0..1 to the mixer's 0..128 with rounding: 0.3 gives 38.4, so 38. Values outside the range
// are clamped.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem::AudioSystem(AudioOptions options)
    : channelOwner_(AudioChannels::kPlayerCount, nullptr),
      channelUsed_(AudioChannels::kPlayerCount, 0),
      channelBase_(AudioChannels::kTotal, 1.0f) {
    // SDL reads the driver hint while the audio subsystem starts, so it must be set before.
    if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warn("audio: no sound device ({}); the game runs silent", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames) != 0) {
        log::Warn("audio: no sound device ({}); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    open_ = true;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    Uint16 format = 0;
    // The device may differ from what was asked for. PostMix needs the real channel count, so this
    // comes before the hook is set.
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    bufferFrames_ = options.bufferFrames;
    Mix_AllocateChannels(AudioChannels::kTotal);
    // Keeps the first kReserved channels out of the mixer's own pick when a sound is played on
    // channel -1.
    Mix_ReserveChannels(AudioChannels::kReserved);
    Mix_GroupChannels(AudioChannels::kPoolFirst, AudioChannels::kPoolFirst + AudioChannels::kPoolCount - 1,
                      AudioChannels::kPoolGroup);
    Mix_GroupChannels(AudioChannels::kPlayerFirst,
                      AudioChannels::kPlayerFirst + AudioChannels::kPlayerCount - 1,
                      AudioChannels::kPlayerGroup);
    g_musicFinished = false;
    Mix_HookMusicFinished(&OnMusicFinished);
    Mix_SetPostMix(&AudioSystem::PostMix, this);
    log::Info("audio: {} at {} Hz, {} frames a buffer", driver_, frequency_, bufferFrames_);
}

AudioSystem::~AudioSystem() {
    Close();
}

// Runs once, as later calls find open_ false. Hooks come off before anything halts, so the mixer's
// thread no longer calls into this object; channels and music halt before the cached clips they
// may be reading are cleared.
void AudioSystem::Close() {
    if (!open_) return;
    open_ = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    AudioClip::ClearCache();  // decoded data belongs to this mixer's format
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem& AudioSystem::Get() {
    return Engine::Get().GetOrAddSystem<AudioSystem>();
}

// Runs on the mixer's thread after each mixed buffer. With 16-bit stereo a frame is 4 bytes, so
// 4096 bytes are 1024 frames, and the tap also gets the number of frames mixed before this buffer.
void AudioSystem::PostMix(void* self, std::uint8_t* stream, int bytes) {
    auto& s = *static_cast<AudioSystem*>(self);
    const int frameBytes = static_cast<int>(sizeof(std::int16_t)) * std::max(1, s.outputChannels_);
    const int frames = bytes / frameBytes;
    const std::uint64_t first = s.mixedFrames_.load(std::memory_order_relaxed);
    {
        // Held during the tap call, so once SetMixTap returns the old tap is no longer running.
        std::lock_guard lock(s.tapMutex_);
        if (s.tap_) s.tap_(reinterpret_cast<const std::int16_t*>(stream), frames, first);
    }
    s.mixedFrames_.store(first + static_cast<std::uint64_t>(frames), std::memory_order_release);
}

void AudioSystem::SetMixTap(MixTap tap) {
    std::lock_guard lock(tapMutex_);
    tap_ = std::move(tap);
}

void AudioSystem::SetPaused(bool paused) {
    // Mix_Pause only reaches what is playing now; sounds and music started during a pause are
    // paused by PlayOnChannel and PlayMusic.
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void AudioSystem::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int ch = 0; ch < AudioChannels::kSpareFirst; ++ch) ApplyChannelVolume(ch);
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Both factors scale the result: 0.5 times 0.5 gives volume 32 of 128.
    if (open_) Mix_VolumeMusic(MixVolume(musicVolume_ * musicBase_));
}

void AudioSystem::ApplyChannelVolume(int channel) {
    Mix_Volume(channel, MixVolume(effectsVolume_ * channelBase_[static_cast<std::size_t>(channel)]));
}

int AudioSystem::ClaimPlayerChannel(const void* owner) {
    if (!open_) return -1;
    // A free one first; else the one idle the longest; else cut off the oldest sound.
    int pick = -1, idle = -1;
    for (int i = 0; i < AudioChannels::kPlayerCount; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (!channelOwner_[u]) {
            pick = i;
            break;
        }
        // Smaller use stamps are older, so this keeps the silent channel whose last claim or play
        // lies furthest back.
        if (!Mix_Playing(AudioChannels::kPlayerFirst + i) &&
            (idle < 0 || channelUsed_[u] < channelUsed_[static_cast<std::size_t>(idle)]))
            idle = i;
    }
    if (pick < 0) pick = idle;
    if (pick < 0) {
        const int oldest = Mix_GroupOldest(AudioChannels::kPlayerGroup);
        pick = oldest >= 0 ? oldest - AudioChannels::kPlayerFirst : 0;
    }
    SHARDFALL_ASSERT(pick >= 0 && pick < AudioChannels::kPlayerCount,
                     "a claimed player channel lies outside the players' range");
    const int channel = AudioChannels::kPlayerFirst + pick;
    // The halt ends the former owner's sound. Overwriting the owner makes HoldsChannel fail for
    // it, so it learns of the loss at its next call.
    Mix_HaltChannel(channel);
    channelOwner_[static_cast<std::size_t>(pick)] = owner;
    channelUsed_[static_cast<std::size_t>(pick)] = ++useClock_;
    return channel;
}

void AudioSystem::ReleasePlayerChannel(int channel, const void* owner) {
    if (!HoldsChannel(channel, owner)) return;
    Mix_HaltChannel(channel);
    channelOwner_[static_cast<std::size_t>(channel - AudioChannels::kPlayerFirst)] = nullptr;
}

// Guards against stale channel numbers: a source may keep one long after losing it. A null owner
// is refused because free slots store null and would otherwise match.
bool AudioSystem::HoldsChannel(int channel, const void* owner) const {
    const int i = channel - AudioChannels::kPlayerFirst;
    return open_ && i >= 0 && i < AudioChannels::kPlayerCount && owner &&
           channelOwner_[static_cast<std::size_t>(i)] == owner;
}

void AudioSystem::PlayOnChannel(int channel, Mix_Chunk* chunk, bool loop, float base) {
    if (!open_ || channel < 0 || channel >= AudioChannels::kTotal) return;
    // Stored first, because ApplyChannelVolume reads it, and kept so that a later SetEffectsVolume
    // can rescale the sound.
    channelBase_[static_cast<std::size_t>(channel)] = std::clamp(base, 0.0f, 1.0f);
    ApplyChannelVolume(channel);
    if (const int i = channel - AudioChannels::kPlayerFirst; i >= 0 && i < AudioChannels::kPlayerCount)
        channelUsed_[static_cast<std::size_t>(i)] = ++useClock_;
    // A missing clip silences the channel instead of leaving the earlier sound running.
    if (!chunk) {
        Mix_HaltChannel(channel);
        return;
    }
    // The mixer counts repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        log::Warn("audio: cannot play ({})", Mix_GetError());
    if (paused_) Mix_Pause(channel);
}

void AudioSystem::PlayMusic(Mix_Music* music, bool loop, float base, const void* owner) {
    if (!open_) return;
    // Replacing music is not the end of a playlist entry.
    HaltMusicUnheard();
    // Recorded even when music is null, so the caller takes over the slot and the previous owner's
    // StopMusic no longer has an effect.
    musicOwner_ = owner;
    musicBase_ = std::clamp(base, 0.0f, 1.0f);
    Mix_VolumeMusic(MixVolume(musicVolume_ * musicBase_));
    if (!music) return;
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) log::Warn("audio: cannot play music ({})", Mix_GetError());
    if (paused_) Mix_PauseMusic();
}

void AudioSystem::StopMusic(const void* owner) {
    if (!open_ || owner != musicOwner_) return;
    HaltMusicUnheard();
    musicOwner_ = nullptr;
}

bool AudioSystem::IsMusicPlaying(const void* owner) const {
    return open_ && owner && owner == musicOwner_ && Mix_PlayingMusic();
}

void AudioSystem::BeginFrame() {
    // Tests and clears in one step, so an end raised meanwhile is either seen now or kept for the
    // next frame. Several ends between two frames give one callback.
    if (!g_musicFinished.exchange(false, std::memory_order_acq_rel)) return;
    if (musicEnded_) musicEnded_();
}

}  // namespace engine
