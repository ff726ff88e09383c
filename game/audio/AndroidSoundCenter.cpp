/*
 * Loads effects into a sound pool and plays them by name through a map from name to pool id. The
 * pool and the map are static and shared, while the started flag belongs to each component.
 * InitAndroid must run first, because loading and playing need the pool.
 */
#include "game/audio/AndroidSoundCenter.hpp"

#include "engine/audio/SoundPool.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/debug/Assert.hpp"

namespace game {

SHARDFALL_COMPONENT(AndroidSoundCenter) {}

namespace {
// Streams the pool plays at once, as the plug-in is made with.
constexpr int kPoolStreams = 5;

const engine::StaticReset kReset([] {
    AndroidSoundCenter::soundObj.reset();
    AndroidSoundCenter::_SoundIDDic.clear();
});

std::size_t TypeDot(std::string_view fileName) {
    const auto dot = fileName.find('.');
    (Assert::assert)(dot != std::string_view::npos && dot > 0, "GetNameOfFile file type  Erro");
    return dot;
}
}  // namespace

void AndroidSoundCenter::InitAndroid() {
    isAndroid = true;
    soundObj = engine::SoundPool::Create(kPoolStreams);
    // Ids belong to the pool that issued them, so entries from an earlier pool are dropped before
    // the new one is filled.
    _SoundIDDic.clear();
    if (!SoundClipManager::instance) return;
    for (const auto& name : SoundClipManager::instance->andriodAudioArray)
        if (!name.empty()) loadSound(name);
}

void AndroidSoundCenter::loadSound(std::string_view soundFileName) {
    if (!soundObj) return;
    std::string key = GetName(soundFileName);
    // The extension is not part of the key, so "click.mp3" and "click.ogg" count as the same
    // effect and the first one loaded stays.
    if (_SoundIDDic.count(key)) return;
    const int id = soundObj->loadSound(soundFileName);
    // A negative id is not recorded, so the effect stays unknown to playSound and a later
    // loadSound can try again.
    if (id >= 0) _SoundIDDic.emplace(std::move(key), id);
}

bool AndroidSoundCenter::playSound(std::string_view soundname, float volume) {
    auto it = _SoundIDDic.find(soundname);
    if (it == _SoundIDDic.end() || !soundObj) return false;
    soundObj->playSound(it->second, volume);
    return true;
}

void AndroidSoundCenter::unloadSound(int soundId) {
    if (soundObj) soundObj->unloadSound(soundId);
}

bool AndroidSoundCenter::play(std::string_view soundname) const {
    return isAndroid && playSound(soundname, 1.0f);
}

bool AndroidSoundCenter::IsCanPlay(std::string_view soundname) const {
    return isAndroid && _SoundIDDic.find(soundname) != _SoundIDDic.end();
}

std::string AndroidSoundCenter::GetName(std::string_view fileName) {
    // The name ends at the first dot, not the last: "a.b.mp3" gives the name "a" and the type
    // "b.mp3".
    const auto dot = TypeDot(fileName);
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string AndroidSoundCenter::GetFileTypeName(std::string_view fileName) {
    const auto dot = TypeDot(fileName);
    return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

}  // namespace game
