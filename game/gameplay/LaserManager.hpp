#pragma once
// The game screen's game controller: runs one attempt at one level at a time. Loads the level's
// template, gives it bullets and a theme, turns cleared target area into percent, points and
// energy, keeps the combo, starts energy shooting and moves to the next level or retries.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class LevelConfig;
class PoligonObjAreaData;

class LaserManager final : public engine::Component {
  public:
    static inline LaserManager* instance = nullptr;

    int levelClearTime = 0;
    bool DontLoadLevel = false;
    int reTryTime = 0;
    int adAddBulletTime = 0;
    static inline engine::Ref<engine::Transform> laserRoot;
    engine::Ref<engine::GameObject> oldGameLevelOBJ;
    int level = 1;
    int levelMax = 60;
    bool IsInitArea = false;
    int InitAreaFrame = 5;
    float LevelArea = 0;
    float LevelAreaSum = 0;
    engine::Ref<LevelConfig> levelconfig;
    int pointSum = 0;
    int SumCombo = 0;
    float EnergyThisStage = 0;
    float EnergyOldStage = 0;
    float EnergyFromAD = 0;
    float EnergyMax = 380;
    int EnergyShootingTime = 0;
    float AreaPluse = 0;
    std::vector<engine::Ref<PoligonObjAreaData>> dataList;
    CoolTime leftAreaCheck{1.2f};

    // Pieces made by cuts in this attempt (for the headless report).
    int piecesMade = 0;
    // Why the current level could not be made; empty while a level is live.
    std::string levelError;
    // Told when a level cannot be made (the game start shows it on the screen).
    static inline std::function<void(const std::string&)> onLevelError;

    bool isFaver() const { return SumCombo >= 50; }
    int GetFaverLevel() const;
    bool IsEnergyShooting() const { return EnergyShootingTime > 0; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitGame();
    void Retry();
    void Next(bool isContinueClear);
    void AddCompliteArea(float compliteArea);
    int GetPercent(float area) const;
    int GetPercent() const;
    bool IsPercentComplite() const;
    float GetLeftArea() const;
    void checkLeftAreaPluse();
    float GetEnergyRate() const;
    void clickUseEnergy();
    void EnergyShooting();
    void ADUseAutoShooting();
    void AddShake();

    // Halves to the even integer, as the percent and point tables expect.
    static int RoundHalfEven(double v);
};

}  // namespace game
