#pragma once
// Names of the game's events on the bus. The constant's name and its string differ in places; the
// string is what goes on the bus.
namespace game {

struct GameEvent {
    static constexpr const char* ShowClickpercent = "GE_ShowClickPercent";
    static constexpr const char* FlushClickpercent = "GE_FlushClickpercent";
    static constexpr const char* FlushLevelNum = "GE_FlushLevelNum";
    static constexpr const char* ShowWaveEffect = "GE_ShowWaveEffect";
    static constexpr const char* ResetGame = "GE_ResetGame";
    static constexpr const char* FlushCombo = "GE_FlushCombo";
    static constexpr const char* FlushBulletNum = "GE_FlushBulletNum";
    static constexpr const char* ShowBulletAni = "GE_ShowBulletAni";
    static constexpr const char* PopPointNum = "GE_PopPointNum";
    static constexpr const char* FlushEnergy = "GE_FlushEnergy";
    static constexpr const char* flushEnergyShooting = "GE_flushEnergyShooting";
    static constexpr const char* clickUseEnergy = "GE_clickUseEnergy";
    static constexpr const char* checkRetryButton = "GE_checkRetryButton";
    static constexpr const char* OnClickDown = "GE_OnClickDown";
    static constexpr const char* OnGameMoveEnd = "GE_OnGameMoveEnd";
};

}  // namespace game
