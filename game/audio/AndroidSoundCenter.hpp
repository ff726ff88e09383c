#pragma once
// The bridge to the platform's sound pool, the low-latency path for short effects. On its first
// frame it makes the pool (five streams) and has it load the sound manager's `andriodAudioArray`;
// effects are then known by their file name without its extension. On the desktop the pool is the
// mixer's (engine::MixerSoundPool); an Android build installs its own through SoundPool::SetFactory.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace engine {
class SoundPool;
}

namespace game {

class AndroidSoundCenter final : public engine::Component {
  public:
    bool isAndroid = false;  // set once the bridge has started
    static inline std::shared_ptr<engine::SoundPool> soundObj;
    static inline std::map<std::string, int, std::less<>> _SoundIDDic;

    void Start() override { InitAndroid(); }
    void InitAndroid();

    static void loadSound(std::string_view soundFileName);
    // True when `soundname` is loaded and was handed to the pool.
    static bool playSound(std::string_view soundname, float volume);
    static void unloadSound(int soundId);
    // Keys are the bare effect names, the form loadSound registers and every caller passes.
    bool play(std::string_view soundname) const;
    bool IsCanPlay(std::string_view soundname) const;

    // "click.mp3" -> "click" and "mp3"; a name with no "." after its first character has no type.
    static std::string GetName(std::string_view fileName);
    static std::string GetFileTypeName(std::string_view fileName);
};

}  // namespace game
