/*
 * Plays one clip either once at the start or on each press of a button. Awake chooses the path: it
 * hooks StartPlay to the button, plays at once, or leaves the component enabled so that Update can
 * count the delay down. StartPlay needs a living SoundClipManager, whose mute flag it obeys and
 * whose clip cache it shares.
 */
#include "game/audio/SoundPlayer.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/audio/AndroidSoundCenter.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(SoundPlayer) {
    type.Enum("playtype", &SoundPlayer::playtype, {"PlayAtStart", "PlayOnClick"})
        .Field("DelayTime", &SoundPlayer::DelayTime)
        .Field("audioClip", &SoundPlayer::audioClip)
        .Field("button", &SoundPlayer::button)
        .Field("IsNeedCreateNewObject", &SoundPlayer::IsNeedCreateNewObject)
        .Field("newObjectdeadTime", &SoundPlayer::newObjectdeadTime)
        .Field("DontUseAndroidSoundPool", &SoundPlayer::DontUseAndroidSoundPool);
}

namespace {
const engine::StaticReset kReset([] { SoundPlayer::IsSoundEffectOn = true; });
}  // namespace

void SoundPlayer::Awake() {
    if (playtype == SoundEffectPlayType::PlayOnClick) {
        // Update would otherwise call StartPlay without a press.
        SetEnabled(false);
        if (!button) button = engine::Ref<engine::GameObject>(&gameObject());
        // The button may outlive this player.
        CompmentHelper::SetButtonCall(&button->transform(), [self = engine::Ref<SoundPlayer>(this)] {
            if (self) self->StartPlay();
        });
        return;
    }
    if (DelayTime <= 0) {
        StartPlay();
        // Disabling keeps Update from playing the clip a second time.
        SetEnabled(false);
    }
}

void SoundPlayer::Update() {
    if (DelayTime > 0) {
        DelayTime -= engine::Time::deltaTime();
        // When the delay runs out, the sound starts in that same call: 0.02 with frames of 0.016
        // leaves 0.004, then -0.012, and the second Update plays.
        if (DelayTime > 0) return;
    }
    StartPlay();
    SetEnabled(false);
}

void SoundPlayer::StartPlay() {
    SoundClipManager* manager = SoundClipManager::instance;
    if (!IsSoundEffectOn || audioClip.empty() || !manager || manager->IsMuteSoundEffct()) return;
    auto clip = engine::AudioClip::Load(audioClip);
    if (!clip) return;
    // The pool is asked by the clip's name, not its path, which is why the clip is loaded first.
    if (!DontUseAndroidSoundPool && AndroidSoundCenter::playSound(clip->name(), 1.0f)) return;
    engine::GameObject* host = &gameObject();
    // A separate host lets the sound go on if this object is destroyed. newObjectdeadTime has to
    // cover the clip's length, because the source goes away with its host.
    if (IsNeedCreateNewObject) {
        host = &engine::GameObject::Create("TempSoundPlayer");
        engine::Destroy(host, newObjectdeadTime);
    }
    auto& player = host->GetOrAddComponent<engine::AudioSource>();
    playingAudio = engine::Ref<engine::AudioSource>(&player);
    player.clip = manager->GetLoadedClip(clip);
    player.Play();
}

}  // namespace game
