/*
 * Turns an event value into its text by using the value as an index into a fixed table.
 */
#include "game/analytics/PlayerEvent.hpp"

#include <array>

namespace game {

std::string_view ToString(PlayerEvent e) {
    // The order must match the enumeration's values 0 to 38, for example index 4 is "StartLevel".
    // A name inserted in the wrong place shifts every later one. The views point at string
    // literals, so a returned name stays valid for the whole run.
    static constexpr std::array<std::string_view, 39> kNames = {
        "None",
        "FirstPlay_EnterGame",
        "OldUser_EnterGame",
        "EnterGame",
        "StartLevel",
        "StartLevel_Level",
        "StartBible",
        "StartOPUS",
        "LevelClear",
        "LevelClear2Time",
        "LevelClear3Time",
        "LevelClear4Time",
        "LevelClear5Time",
        "LevelClear6Time",
        "LevelClear7Time",
        "LevelClear7MoreTime",
        "LevelClear_Level",
        "LevelClear_Time",
        "LevelClear_IsFirstPlay",
        "Retry",
        "Retry_Level",
        "LevelBibleClear",
        "LevelOPUSClear",
        "RankModeStart",
        "RankModeClear",
        "Rank_Level",
        "Rank_Pos",
        "RankModeDeductStar",
        "RewardADShowEnd",
        "RewardADType",
        "InsertADStartShow",
        "ClickSkip",
        "ClickSkip_Level",
        "ClickSkip_Type",
        "NOPar",
        "RewardADClosed",
        "RewardADFailedLoaded",
        "InsertADFailedLoaded",
        "ShowSkipUI",
    };
    // The unsigned conversion turns a negative value into a very large one, so the single
    // upper-bound test rejects both ends of the range.
    const auto i = static_cast<std::size_t>(e);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace game
