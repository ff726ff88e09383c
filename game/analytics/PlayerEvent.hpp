#pragma once
// The analytics events; a member serves as an event name or as a parameter name, and its text
// form is its name.
#include <cstdint>
#include <string_view>

namespace game {

enum class PlayerEvent : std::int32_t {
    None = 0,
    FirstPlay_EnterGame = 1,
    OldUser_EnterGame = 2,
    EnterGame = 3,
    StartLevel = 4,
    StartLevel_Level = 5,
    StartBible = 6,
    StartOPUS = 7,
    LevelClear = 8,
    LevelClear2Time = 9,
    LevelClear3Time = 10,
    LevelClear4Time = 11,
    LevelClear5Time = 12,
    LevelClear6Time = 13,
    LevelClear7Time = 14,
    LevelClear7MoreTime = 15,
    LevelClear_Level = 16,
    LevelClear_Time = 17,
    LevelClear_IsFirstPlay = 18,
    Retry = 19,
    Retry_Level = 20,
    LevelBibleClear = 21,
    LevelOPUSClear = 22,
    RankModeStart = 23,
    RankModeClear = 24,
    Rank_Level = 25,
    Rank_Pos = 26,
    RankModeDeductStar = 27,
    RewardADShowEnd = 28,
    RewardADType = 29,
    InsertADStartShow = 30,
    ClickSkip = 31,
    ClickSkip_Level = 32,
    ClickSkip_Type = 33,
    NOPar = 34,
    RewardADClosed = 35,
    RewardADFailedLoaded = 36,
    InsertADFailedLoaded = 37,
    ShowSkipUI = 38,
};

// The member's name; "" for a value outside the enumeration.
std::string_view ToString(PlayerEvent e);

}  // namespace game
