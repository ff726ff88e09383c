/*
 * Plays short sounds by number on the mixer's pool channels, for callers that need no control over
 * a sound once started. loadSound decodes a clip and returns its id, playSound picks a silent
 * channel or cuts off the oldest sound, and unloadSound halts the channels still using the clip
 * before dropping it. All pools share the same channels and start stamps, so one pool can cut off
 * another's sound. SoundPool::Create uses a replacement factory when one is set.
 */
#include "engine/audio/SoundPool.hpp"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioChannels.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
SoundPool::Factory& TheFactory() {
    static SoundPool::Factory factory;
    return factory;
}
// Declared early because the reset below uses it.
std::vector<std::uint64_t>& Started();
// Run when the engine is destroyed, so a factory or start order does not carry over to the next
// engine.
const StaticReset kReset([] {
    TheFactory() = nullptr;
    std::fill(Started().begin(), Started().end(), 0);
});

// Start order of the pool channels, so a full pool cuts off its oldest sound.
std::vector<std::uint64_t>& Started() {
    static std::vector<std::uint64_t> started(AudioChannels::kPoolCount, 0);
    return started;
}
std::uint64_t g_startClock = 0;
}  // namespace

struct MixerSoundPool::Sound {
    std::shared_ptr<AudioClip> clip;
};

std::unique_ptr<SoundPool> SoundPool::Create(int maxStreams) {
    if (TheFactory()) return TheFactory()(maxStreams);
    return std::make_unique<MixerSoundPool>(maxStreams);
}

void SoundPool::SetFactory(Factory factory) {
    TheFactory() = std::move(factory);
}

MixerSoundPool::MixerSoundPool(int maxStreams, std::string folder)
    : streams_(std::clamp(maxStreams, 1, AudioChannels::kPoolCount)), folder_(std::move(folder)) {
    AudioSystem::Get();  // open the mixer now, not on the first play
}

MixerSoundPool::~MixerSoundPool() = default;

int MixerSoundPool::loadSound(std::string_view fileName) {
    auto clip = AudioClip::Load(folder_ + std::string(fileName));
    // Decoded here, so a file that cannot be played fails with -1 at load time and playSound need
    // not decode.
    if (!clip || !clip->LoadAudioData()) return -1;
    const int id = nextId_++;
    sounds_[id] = std::make_shared<Sound>(Sound{std::move(clip)});
    return id;
}

void MixerSoundPool::playSound(int soundId, float volume) {
    auto it = sounds_.find(soundId);
    if (it == sounds_.end()) return;
    AudioSystem& a = AudioSystem::Get();
    if (!a.isOpen()) return;
    auto& started = Started();
    int channel = -1;
    for (int i = 0; i < streams_; ++i) {
        const int ch = AudioChannels::kPoolFirst + i;
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
        // Without a silent channel the smallest start stamp wins: stamps 7, 4 and 9 pick the
        // second channel. The first test takes channel 0 as the starting candidate.
        if (channel < 0 || started[static_cast<std::size_t>(i)] <
                               started[static_cast<std::size_t>(channel - AudioChannels::kPoolFirst)])
            channel = ch;
    }
    SHARDFALL_ASSERT(channel >= AudioChannels::kPoolFirst && channel < AudioChannels::kPoolFirst + streams_,
                     "a pool sound picked a channel outside the pool's streams");
    started[static_cast<std::size_t>(channel - AudioChannels::kPoolFirst)] = ++g_startClock;
    a.PlayOnChannel(channel, it->second->clip->chunk(), false, volume);
}

void MixerSoundPool::unloadSound(int soundId) {
    auto it = sounds_.find(soundId);
    if (it == sounds_.end()) return;
    // The mixer reads the chunk while it plays, so its channels must stop before this pool lets go
    // of the clip.
    if (Mix_Chunk* chunk = it->second->clip->chunk()) {
        for (int i = 0; i < streams_; ++i)
            if (Mix_GetChunk(AudioChannels::kPoolFirst + i) == chunk)
                Mix_HaltChannel(AudioChannels::kPoolFirst + i);
    }
    sounds_.erase(it);
}

}  // namespace engine
