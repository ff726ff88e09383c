/*
 * Waits out a delay, starts the background music and, for a clip list, moves to the next clip when
 * the current one stops. Update drives this in two states and polls the shared playingAudio, which
 * StartPlay takes over from another object's source on its first run. While IsMusicOn is false,
 * neither the delay nor the list advances; FlushBGMPlaying applies a changed switch to the current
 * source.
 */
#include "game/audio/BGMPlayer.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(BGMPlayer) {
    type.Enum("PlayType", &BGMPlayer::PlayType,
              {"SinglePlay_Once", "SinglePlay_Loop", "MultyPlay_Loop", "MultyPlay_Random"})
        .Field("DelayTime", &BGMPlayer::DelayTime)
        .Field("SingleClip", &BGMPlayer::SingleClip)
        .Field("MultyClips", &BGMPlayer::MultyClips)
        .Field("multPlayingindex", &BGMPlayer::multPlayingindex);
}

namespace {
const engine::StaticReset kReset([] {
    BGMPlayer::playingAudio.reset();
    BGMPlayer::IsMusicOn = true;
});
}  // namespace

bool BGMPlayer::IsMulti() const {
    return PlayType == AudioPlayType::MultyPlay_Loop || PlayType == AudioPlayType::MultyPlay_Random;
}

int BGMPlayer::NextIndex() {
    if (!IsMulti()) return 0;
    // The index can lie outside the list, because MoveOn may store the list's size and the field
    // can be set from a template; it then restarts at 0.
    if (multPlayingindex < 0 || multPlayingindex >= static_cast<int>(MultyClips.size())) multPlayingindex = 0;
    return multPlayingindex;
}

void BGMPlayer::MoveOn(int played) {
    const int count = static_cast<int>(MultyClips.size());
    if (count == 0) return;  // an empty list keeps its index at 0
    if (PlayType == AudioPlayType::MultyPlay_Loop) {
        multPlayingindex += 1;
    } else if (PlayType == AudioPlayType::MultyPlay_Random) {
        const int r = RandomHelper::RandIndex(count);
        // A draw equal to the clip just played is raised by one so that it does not repeat at
        // once. With 3 clips, played 2 and drawn 2, 3 is stored and NextIndex turns it into 0.
        multPlayingindex = r == played ? r + 1 : r;
    }
}

void BGMPlayer::StartPlay() {
    if (!IsMusicOn) return;
    if (IsFirstPlay) {
        engine::AudioSource* old = playingAudio.get();
        // A source on this same object is spared, because GetOrAddComponent below is meant to use
        // it again.
        if (old && &old->gameObject() != &gameObject()) {
            old->Stop();
            engine::Destroy(old);
        }
        playingAudio.reset();
        IsFirstPlay = false;
    }
    auto& player = gameObject().GetOrAddComponent<engine::AudioSource>();
    player.music = true;
    playingAudio = engine::Ref<engine::AudioSource>(&player);
    if (!IsMulti()) {
        player.clip = engine::AudioClip::Load(SingleClip);
        player.loop = PlayType == AudioPlayType::SinglePlay_Loop;
        player.Play();
        return;
    }
    const int i = NextIndex();
    if (i < static_cast<int>(MultyClips.size())) {
        player.clip = engine::AudioClip::Load(MultyClips[static_cast<std::size_t>(i)]);
        // A list of one clip loops in the source itself, so Update does not have to restart it.
        player.loop = MultyClips.size() == 1;
        player.Play();
    }
    MoveOn(i);
}

void BGMPlayer::Update() {
    if (!IsMusicOn) return;
    if (state == PlayingState::WaitPlaying) {
        // The start comes one Update after the delay runs out: 0.02 with frames of 0.016 goes to
        // 0.004, then to -0.012, and the third call plays.
        if (DelayTime > 0) {
            DelayTime -= engine::Time::deltaTime();
        } else {
            StartPlay();
            state = PlayingState::Playing;
        }
        return;
    }
    if (IsMulti() && !(playingAudio && playingAudio->isPlaying())) StartPlay();
}

void BGMPlayer::FlushBGMPlaying() {
    engine::AudioSource* player = playingAudio.get();
    if (!player) return;
    if (IsMusicOn) {
        player->Play();
    } else {
        player->Stop();
    }
}

}  // namespace game
