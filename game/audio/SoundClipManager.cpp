/*
 * Plays sound effects by name through a rotating set of audio sources and caches the clips it
 * loads. Awake must run first: it claims the shared instance, reads the saved mute flags,
 * including the one for BGMPlayer, and fills the cache and the player list. playGameSoundEffect
 * then tries the sound pool if asked, next the cache, next the sound directory, and hands the clip
 * to the next source. Clips are stored under their own name, not their path, so lookups must use
 * that name.
 */
#include "game/audio/SoundClipManager.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/audio/AndroidSoundCenter.hpp"
#include "game/audio/BGMPlayer.hpp"
#include "game/data/GameDataSave.hpp"

namespace game {

SHARDFALL_COMPONENT(SoundClipManager) {
    type.Field("audioArray", &SoundClipManager::audioArray)
        .Field("andriodAudioArray", &SoundClipManager::andriodAudioArray)
        .Field("NumPlayer", &SoundClipManager::NumPlayer)
        .Field("soundFileDir", &SoundClipManager::soundFileDir)
        .Field("androidSound", &SoundClipManager::androidSound);
}

namespace {
constexpr const char* kMuteKey = "IsMuteSoundEffct";
const engine::StaticReset kReset([] { SoundClipManager::instance = nullptr; });
}  // namespace

void SoundClipManager::SetIsMuteSoundEffct(bool mute) {
    _IsMuteSoundEffct = mute;
    GameDataSave::SetBool(kMuteKey, mute);
}

void SoundClipManager::Awake() {
    if (instance) {
        // Off at once: its music child must not take the music over before the destroy lands.
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    _IsMuteSoundEffct = GameDataSave::GetBool(kMuteKey, false);
    // The saved flag means muted and the switch means on, hence the negation; with nothing saved,
    // the default false leaves the music on.
    BGMPlayer::IsMusicOn = !GameDataSave::GetBool(BGMPlayer::kMusicMuteKey, false);
    instance = this;
    // Marks the copy that won. A rejected copy leaves this false, so its OnDestroy does not clear
    // the instance pointer.
    isInstance_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    engine::AudioSystem::Get();  // the mixer opens with the first scene that has sound

    _soundDictionary.clear();
    for (const auto& path : audioArray) {
        if (path.empty()) continue;
        // A path that yields no clip is skipped, and the rest of the list still loads.
        if (auto clip = engine::AudioClip::Load(path)) {
            clip->LoadAudioData();
            _soundDictionary[clip->name()] = clip;
        }
    }
    playerList.clear();
    for (int i = 0; i < NumPlayer; ++i) {
        // The sources are children of the manager, which was kept across scene loads above, so
        // they stay with it.
        auto& child = engine::GameObject::Create("SoundPlayer" + std::to_string(i), &transform());
        playerList.emplace_back(&child.AddComponent<engine::AudioSource>());
    }
    gameObject().GetOrAddComponent<AndroidSoundCenter>();
}

void SoundClipManager::OnDestroy() {
    if (isInstance_ && instance == this) instance = nullptr;
}

void SoundClipManager::playGameSoundEffect(std::string_view soundFileName, bool checkAndroidPlay) {
    if (_IsMuteSoundEffct) return;
    // If the pool takes the sound, neither the clip cache nor the rotation is touched.
    if (checkAndroidPlay && androidSound && androidSound->play(soundFileName)) return;
    std::shared_ptr<engine::AudioClip> clip = GetClip(soundFileName);
    if (!clip) {
        clip = engine::AudioClip::Load(soundFileDir + std::string(soundFileName));
        if (clip) {
            clip->LoadAudioData();
            _soundDictionary[clip->name()] = clip;
        }
    }
    engine::AudioSource* player = GetAFreePlayer();
    if (!player) return;
    player->clip = clip;
    player->Play();
}

// Hands out sources strictly in turn and does not ask whether one is still sounding. With 10
// players the index goes from 9 to (9 + 1) % 10 = 0, so the eleventh request gets the first source
// again.
engine::AudioSource* SoundClipManager::GetAFreePlayer() {
    if (playerList.empty()) return nullptr;
    if (FreePlayerIndex < 0 || FreePlayerIndex >= static_cast<int>(playerList.size())) FreePlayerIndex = 0;
    engine::AudioSource* player = playerList[static_cast<std::size_t>(FreePlayerIndex)].get();
    FreePlayerIndex = (FreePlayerIndex + 1) % static_cast<int>(playerList.size());
    return player;
}

std::shared_ptr<engine::AudioClip> SoundClipManager::GetLoadedClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    auto it = _soundDictionary.find(clip->name());
    // The first clip stored under a name wins; a later clip of the same name is dropped in favour
    // of it, so callers should play the returned clip, not the one passed in.
    if (it != _soundDictionary.end()) return it->second;
    clip->LoadAudioData();
    _soundDictionary[clip->name()] = clip;
    return clip;
}

std::shared_ptr<engine::AudioClip> SoundClipManager::GetClip(std::string_view audioEffectName) const {
    // The map's transparent comparison accepts the string_view directly, without building a
    // string.
    auto it = _soundDictionary.find(audioEffectName);
    return it == _soundDictionary.end() ? nullptr : it->second;
}

}  // namespace game
