/*
 * Drives an attempt from load to clear. Awake restores the saved progress and Start calls
 * InitGame, which swaps the level object, zeroes the attempt's counters and sends the refresh
 * events; Retry and Next change their own counters first and then go through InitGame too. During
 * the first few updates target pieces add their area to LevelArea, the total that later
 * percentages are measured against. Pieces that leave the field come back through AddCompliteArea,
 * and a timed check writes off area that no piece holds any more. Bullets and LevelConfig reach
 * this state through the static instance.
 */
#include "game/gameplay/LaserManager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/analytics/PlayDataManager.hpp"
#include "game/audio/SoundConfig.hpp"
#include "game/core/AdEvent.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/core/GameHandler.hpp"
#include "game/data/DataManager.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/ComboBGRoot.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"
#include "game/hud/ComboBGUI.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(LaserManager) {
    type.Field("levelClearTime", &LaserManager::levelClearTime)
        .Field("DontLoadLevel", &LaserManager::DontLoadLevel)
        .Field("reTryTime", &LaserManager::reTryTime)
        .Field("adAddBulletTime", &LaserManager::adAddBulletTime)
        .Field("level", &LaserManager::level)
        .Field("levelMax", &LaserManager::levelMax)
        .Field("EnergyMax", &LaserManager::EnergyMax);
}

namespace {
const engine::StaticReset kReset([] {
    LaserManager::instance = nullptr;
    LaserManager::laserRoot.reset();
    LaserManager::onLevelError = nullptr;
});
}  // namespace

// Relies on the floating-point rounding mode being the default, round to nearest even: 2.5 gives 2
// and 3.5 gives 4.
int LaserManager::RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The first step, 50, is the same limit that isFaver and the wall blink in LazerBullet use, so
// change them together.
int LaserManager::GetFaverLevel() const {
    if (SumCombo < 50) return 0;
    if (SumCombo < 100) return 1;
    if (SumCombo < 200) return 2;
    return 3;
}

void LaserManager::Awake() {
    level = GameDataSave::GetInt("level", 1);
    levelClearTime = GameDataSave::GetInt("levelClearTime", 0);
    instance = this;
    levelMax = DataManager::instance().getStageNum();
    // With an empty table (levelMax 0) the level is left as it is, and InitGame reports the
    // failure.
    if (levelMax > 0 && (level < 1 || level > levelMax)) {
        // A damaged or outdated save must not strand the player; the saved value stays until the
        // next level move writes a good one.
        engine::log::Warn(
            "LaserManager: saved level {} is not in the level table (1 to {}); starting at level 1", level,
            levelMax);
        level = 1;
    }
    if (!laserRoot) laserRoot = &engine::GameObject::Create("LaserRoot").transform();

    auto& bus = EventDispacher::GetInstance();
    auto onEnergy = std::make_shared<GameHandler>(std::function<void()>([this] { clickUseEnergy(); }));
    onEnergy->SetOwner(*this);
    bus.addListener(GameEvent::clickUseEnergy, onEnergy);
    auto onReward = std::make_shared<GameHandler>(std::function<void()>([this] { ADUseAutoShooting(); }));
    onReward->SetOwner(*this);
    bus.addListener(AdEvent::RewardADReward, onReward);
}

void LaserManager::Start() {
    InitGame();
}

void LaserManager::OnDestroy() {
    // A newer manager may already have taken the pointer, so it is cleared only while it still
    // points here.
    if (instance == this) instance = nullptr;
}

void LaserManager::Update() {
    // While this window is open, starting pieces add to LevelArea. It closes on the fifth update
    // after InitGame, so pieces cut later do not raise the total.
    if (IsInitArea) {
        --InitAreaFrame;
        if (InitAreaFrame <= 0) IsInitArea = false;
    }
    leftAreaCheck.Update(engine::Time::deltaTime());
    if (leftAreaCheck.IsColdDown()) {
        leftAreaCheck.IntoCoolDown(0);
        checkLeftAreaPluse();
    }
}

void LaserManager::InitGame() {
    if (ComboBGUI::instance && ComboBGRoot::Root)
        ComboBGUI::instance->transform().SetParent(ComboBGRoot::Root.get());
    // Switched off at once: the old level must not run into the new one before it is removed
    // (a piece freed now would be moved under the new level's target root).
    if (oldGameLevelOBJ) {
        oldGameLevelOBJ->SetActive(false);
        engine::Destroy(oldGameLevelOBJ.get());
    }
    oldGameLevelOBJ.reset();
    levelconfig.reset();

    // Energy earned in this attempt is dropped on a retry; Next has already moved it to
    // EnergyOldStage by the time it gets here.
    EnergyThisStage = 0;
    // The window has to reopen and the area sums go to zero before the new level's pieces start,
    // or their area would be missing from the total.
    IsInitArea = true;
    InitAreaFrame = 5;
    LevelArea = 0;
    LevelAreaSum = 0;
    EnergyShootingTime = 0;
    pointSum = 0;
    SumCombo = 0;
    dataList.clear();
    AreaPluse = 0;
    DontLoadLevel = false;
    piecesMade = 0;
    levelError.clear();

    auto& data = DataManager::instance();
    const std::string path = data.getMapFilePath(level);
    // The first reason that applies is kept: an unusable table, then a level without a row, then a
    // template that cannot be made.
    if (!data.LoadError().empty()) {
        levelError = "the level table cannot be used: " + data.LoadError();
    } else if (path.empty()) {
        levelError = "level " + std::to_string(level) + " has no row in the level table";
    } else if (engine::GameObject* made = TemplatePathConfig::Create(path)) {
        oldGameLevelOBJ = made;
    } else {
        levelError = "level " + std::to_string(level) + " cannot be made from \"" + path + "\"";
    }

    if (laserRoot) {
        // Off at once too: a bullet that lived on to the end of the frame would cut the new level.
        for (int i = 0; i < laserRoot->childCount(); ++i)
            laserRoot->GetChild(i)->gameObject().SetActive(false);
        CompmentHelper::RemoveAllChildren(*laserRoot);
    }

    if (oldGameLevelOBJ) {
        levelconfig = oldGameLevelOBJ->GetComponent<LevelConfig>();
        if (!levelconfig) {
            levelError =
                "level " + std::to_string(level) + " (\"" + path + "\") has no LevelConfig on its root";
            engine::Destroy(oldGameLevelOBJ.get());
            oldGameLevelOBJ.reset();
        }
    }
    // Replaces the count set in LevelConfig::Awake, because only here is the retry bonus added.
    if (levelconfig) {
        levelconfig->SetBulletNum(LevelConfig::FullBulletCount(levelconfig->BulletNumToSet, reTryTime));
        levelconfig->ResetColor();
    } else {
        engine::log::Error("LaserManager: {}", levelError);
        if (onLevelError) onLevelError(levelError);
    }

    // Sent after a failed load as well, so that listeners read the zeroed counters and not those
    // of the last attempt.
    auto& bus = EventDispacher::GetInstance();
    bus.send(GameEvent::FlushClickpercent);
    bus.send(GameEvent::FlushLevelNum);
    bus.send(GameEvent::FlushBulletNum);
    bus.send(GameEvent::ShowBulletAni);
    bus.send(GameEvent::flushEnergyShooting);
    bus.send(GameEvent::FlushEnergy);
    bus.send(GameEvent::FlushCombo);
    bus.send(GameEvent::ResetGame);
    bus.send(AdEvent::RewardADLoad);
}

void LaserManager::Retry() {
    // Raised before InitGame, which reads it to work out the bullet bonus.
    reTryTime += 1;
    InitGame();
    if (PlayDataManager::Instance)
        PlayDataManager::Instance->Push(PlayerEvent::Retry, PlayerEvent::Retry_Level, level);
}

void LaserManager::Next(bool /*isContinueClear*/) {
    EventDispacher::GetInstance().send(AdEvent::CheckShowInsertAD);
    reTryTime = 0;
    adAddBulletTime = 0;
    // Both reports need the level just cleared, so they come before the level number moves on.
    if (AnalyticsManager::instance) AnalyticsManager::instance->levelClearTime(level, levelClearTime);
    if (PlayDataManager::Instance) PlayDataManager::Instance->PushLevelClear(level, levelClearTime);
    level += 1;
    // With levelMax 60, clearing level 60 gives 61, which wraps to level 1 and counts one more lap
    // in levelClearTime.
    const bool lapDone = level > levelMax;
    if (lapDone) {
        level = 1;
        levelClearTime += 1;
    }
    // One transaction: a crash between the two keys would count the lap and replay its last level.
    GameDataSave::SaveTogether([&] {
        if (lapDone) GameDataSave::SetInt("levelClearTime", levelClearTime);
        GameDataSave::SetInt("level", level);
    });
    // Has to come before InitGame, which sets EnergyThisStage to zero.
    EnergyOldStage += EnergyThisStage;
    InitGame();
    // On reaching level 3 in the first lap the player gets a full energy bar. InitGame has already
    // sent its energy event, so another one is needed.
    if (level == 3 && levelClearTime == 0) {
        EnergyFromAD = EnergyMax;
        EventDispacher::GetInstance().send(GameEvent::FlushEnergy);
    }
}

// Gives 0 until a piece has registered its area, which also avoids a division by zero. With a
// LevelArea of 200, an area of 3 is 1.5 and gives 2, while 5 is 2.5 and also gives 2.
int LaserManager::GetPercent(float area) const {
    if (LevelArea == 0) return 0;
    // Scale before dividing so that exact halves (1.5, 2.5) stay exact.
    const int p = RoundHalfEven(static_cast<double>(area) * 100.0 / static_cast<double>(LevelArea));
    return std::clamp(p, 0, 100);
}

// Counts area lost without leaving the field (AreaPluse) as cleared.
int LaserManager::GetPercent() const {
    return std::min(GetPercent(LevelAreaSum + AreaPluse), 100);
}

// Adds the piece's percent to the energy in full and half of it to the points, with at least one
// point per piece. A piece of 5 percent gives 5 energy and 2 points (2.5 rounds to even); one of 0
// percent gives no energy and 1 point.
void LaserManager::AddCompliteArea(float compliteArea) {
    // Taken before LevelAreaSum grows, so that the win sound plays only for the piece that crosses
    // the threshold.
    const bool wasComplete = IsPercentComplite();
    const int p = GetPercent(compliteArea);
    EnergyThisStage += static_cast<float>(p);
    auto& bus = EventDispacher::GetInstance();
    bus.send(GameEvent::FlushEnergy);
    int q = RoundHalfEven(p * 0.5);
    if (q < 2) q = 1;
    pointSum += q;
    bus.sendWithIntPar(GameEvent::PopPointNum, this, {q});
    LevelAreaSum += compliteArea;
    SoundConfig::Play(!wasComplete && IsPercentComplite() ? SoundConfig::win : SoundConfig::splite4);
}

bool LaserManager::IsPercentComplite() const {
    // 80 applies only while no level is live; LevelConfig::Awake replaces an unset percentage with
    // its own default.
    const int threshold = LevelConfig::instance ? LevelConfig::instance->complitePercent : 80;
    return GetPercent() >= threshold;
}

float LaserManager::GetLeftArea() const {
    float left = 0;
    // Entries whose piece is gone stay in the list until the next InitGame and are skipped here.
    for (const auto& d : dataList)
        if (d) left += d->GetSumArea();
    return left;
}

// Makes up for area that vanished without being reported, which could otherwise keep the level
// from reaching its percentage. With LevelArea 100, 30 cleared and 60 still held by pieces, 70 is
// missing, so AreaPluse becomes 10 and the percent 40. The value is set and not added to, so
// repeated checks do not count the same loss twice.
void LaserManager::checkLeftAreaPluse() {
    if (IsPercentComplite()) return;
    const float left = GetLeftArea();
    const float missing = LevelArea - LevelAreaSum;
    if (missing <= 0) return;
    if (left < missing) AreaPluse = missing - left;
    auto& bus = EventDispacher::GetInstance();
    bus.send(GameEvent::FlushClickpercent);
    bus.send(GameEvent::FlushBulletNum);
}

// Adds the energy from earlier levels, this attempt and the ad reward, capped at 1: 190 of 380
// gives 0.5.
float LaserManager::GetEnergyRate() const {
    if (EnergyMax == 0) return 0;
    return std::min((EnergyOldStage + EnergyThisStage + EnergyFromAD) / EnergyMax, 1.0f);
}

void LaserManager::clickUseEnergy() {
    // The exact comparison works because GetEnergyRate caps a full bar at exactly 1.0f.
    if (EnergyMax == 0 || GetEnergyRate() != 1.0f) return;
    // All three sources are emptied, so energy above EnergyMax is lost and Next carries over only
    // what is earned from now on.
    EnergyThisStage = 0;
    EnergyOldStage = 0;
    EnergyFromAD = 0;
    EnergyShooting();
}

void LaserManager::EnergyShooting() {
    // A number of shots, not seconds: LevelConfig::Update takes off the cannon count with each
    // volley and refuses taps until it reaches zero.
    EnergyShootingTime = 20;
    SoundConfig::Play(SoundConfig::splite3);
    if (LevelConfig::instance) LevelConfig::instance->autoLaserCDDelay.IntoCoolDown(0);
    EventDispacher::GetInstance().send(GameEvent::flushEnergyShooting);
}

// Only fills the bar; shooting starts when the player uses the energy through clickUseEnergy.
void LaserManager::ADUseAutoShooting() {
    EnergyFromAD = EnergyMax;
    EventDispacher::GetInstance().send(GameEvent::FlushEnergy);
}

void LaserManager::AddShake() {
    if (!levelconfig) return;
    engine::ShakeSettings s;
    s.duration = 1.2f;
    s.strength = 1;
    s.vibrato = 19;
    s.randomness = 90;
    s.snapping = false;
    s.fadeOut = true;
    engine::Tweens::ShakePosition(levelconfig->transform(), s);
}

}  // namespace game
