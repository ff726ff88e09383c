#pragma once
// The names of the game's sound effects (files under "sound/"), and the one call that plays one.
#include <string_view>

namespace game {

class SoundConfig {
  public:
    static constexpr std::string_view Click = "Click1";
    static constexpr std::string_view Click2 = "Click1";
    static constexpr std::string_view water1 = "water1";
    static constexpr std::string_view water2 = "water2";
    static constexpr std::string_view water3 = "water3";
    static constexpr std::string_view water4 = "water4";
    static constexpr std::string_view water5 = "water5";
    static constexpr std::string_view splite1 = "splite1";
    static constexpr std::string_view splite2 = "splite2";
    static constexpr std::string_view splite3 = "splite6";
    static constexpr std::string_view splite4 = "splite3";
    static constexpr std::string_view win = "win";

    // water1 ... water5 round and round: successive bounces climb the scale.
    static std::string_view Water(int index);

    // Plays the named effect through the sound manager's players; nothing before it exists.
    static void Play(std::string_view name);
};

}  // namespace game
