/*
 * Plays one clip through the shared AudioSystem, either as the music track or on a player channel
 * claimed for this source. The source passes itself as owner, so Stop and isPlaying ignore a
 * channel or track that another source has since taken. Stop keeps the claimed channel for the
 * next Play; the destructor gives it back.
 */
#include "engine/audio/AudioSource.hpp"

#include <SDL2/SDL_mixer.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Reflection.hpp"

namespace engine {

SHARDFALL_COMPONENT(AudioSource) {
    type.Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("music", &AudioSource::music);
}

namespace {
// Null without an engine or audio system, so teardown never creates one as AudioSystem::Get would.
AudioSystem* System() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

AudioSource::~AudioSource() {
    if (AudioSystem* a = System()) {
        a->ReleasePlayerChannel(channel_, this);
        a->StopMusic(this);
    }
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    AudioSystem& a = AudioSystem::Get();
    if (music) {
        a.PlayMusic(clip ? clip->music() : nullptr, loop, volume, this);
        return;
    }
    if (!a.isOpen()) return;
    // Fails after another source took the channel over, and a new one is claimed.
    if (!a.HoldsChannel(channel_, this)) channel_ = a.ClaimPlayerChannel(this);
    Mix_Chunk* chunk = clip && clip->LoadAudioData() ? clip->chunk() : nullptr;
    a.PlayOnChannel(channel_, chunk, loop, volume);
}

void AudioSource::Stop() {
    AudioSystem* a = System();
    if (!a) return;
    if (music) {
        a->StopMusic(this);
    } else if (a->HoldsChannel(channel_, this)) {
        Mix_HaltChannel(channel_);
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = System();
    if (!a) return false;
    if (music) return a->IsMusicPlaying(this);
    return a->HoldsChannel(channel_, this) && Mix_Playing(channel_) != 0;
}

}  // namespace engine
