/*
 * Picks a water sound by a running number and forwards effect names to the sound manager,
 * bypassing the sound pool.
 */
#include "game/audio/SoundConfig.hpp"

#include "game/audio/SoundClipManager.hpp"

namespace game {

std::string_view SoundConfig::Water(int index) {
    static constexpr std::string_view kWater[] = {water1, water2, water3, water4, water5};
    // The remainder keeps the sign in C++, so 5 is added: -1 becomes 4 and gives water5, while 6
    // gives water2.
    return kWater[((index % 5) + 5) % 5];
}

void SoundConfig::Play(std::string_view name) {
    if (SoundClipManager::instance) SoundClipManager::instance->playGameSoundEffect(name, false);
}

}  // namespace game
