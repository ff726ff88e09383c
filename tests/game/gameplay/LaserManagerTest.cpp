/*
 * Checks the rules LaserManager keeps: bullets per retry, cleared percent, energy and points,
 * combo tiers, and the move from level to level. The arithmetic cases use Idle, a disabled manager
 * whose public fields are set by hand. The level cases leave the manager enabled, prepare the
 * saved values or the level field first, and then run a frame, because that frame is what starts
 * the level. Results are read from the fields, from the saved values and from the recorded events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "GameplayFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/data/DataManager.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"

namespace {

using game::LaserManager;

class LaserManagerTest : public GameplayTest {
  protected:
    // A game manager whose first frame does not start a level: these cases drive it by hand.
    LaserManager& Idle() {
        auto& lm = engine::GameObject::Create("GameManager").AddComponent<LaserManager>();
        // Must come before any frame runs. Dispatcher events still reach the disabled manager,
        // which the gauge case below relies on.
        lm.SetEnabled(false);
        return lm;
    }
};

TEST_F(LaserManagerTest, BulletCountGrowsWithRetriesUpToNine) {
    struct Case {
        int toSet, retries, expected;
    };
    // Each retry adds 3 bullets and stops adding after the third, so 4 and 7 retries both give 20
    // + 9 = 29. A level value of 0 stands for 20, while 12 is taken as it is: 12 + 3 = 15.
    const Case cases[] = {{0, 0, 20}, {0, 1, 23}, {0, 2, 26}, {0, 3, 29},
                          {0, 4, 29}, {0, 7, 29}, {12, 1, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(game::LevelConfig::FullBulletCount(c.toSet, c.retries), c.expected)
            << "BulletNumToSet " << c.toSet << ", retries " << c.retries;
}

TEST_F(LaserManagerTest, PercentRoundsHalvesToEvenAndCapsAt100) {
    auto& lm = Idle();
    // A level area of zero gives 0 percent instead of a division by zero.
    EXPECT_EQ(lm.GetPercent(50.0f), 0) << "no level area yet";
    lm.LevelArea = 200;
    struct Case {
        float area;
        int percent;
    };
    // With a level area of 200 the odd areas land on halves: 1 is 0.5 and goes to 0, 3 is 1.5 and
    // goes to 2, 5 is 2.5 and goes to 2, 7 is 3.5 and goes to 4. Area 250 would be 125 percent and
    // is capped.
    const Case cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {250, 100}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(lm.GetPercent(c.area), c.percent) << "area " << c.area;
}

TEST_F(LaserManagerTest, CompletedPieceEarnsEnergyThenPoints) {
    auto& lm = Idle();
    RecordEvents();
    lm.LevelArea = 100;
    struct Case {
        float percent;
        int points;
    };
    // With a level area of 100 an area equals its percent. The points are half of that, rounded
    // half to even, but at least 1: 1 gives 0.5, then 0, then 1; 5 gives 2.5, then 2; 7 gives 3.5,
    // then 4.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 4}};
    float energy = 0;
    int sum = 0;
    for (const auto& c : cases) {
        events.clear();
        points.clear();
        lm.AddCompliteArea(c.percent);
        energy += c.percent;
        sum += c.points;
        EXPECT_EQ(lm.EnergyThisStage, energy) << c.percent << " percent";
        EXPECT_EQ(lm.pointSum, sum) << c.percent << " percent";
        EXPECT_EQ(points, std::vector<int>{c.points}) << c.percent << " percent";
        EXPECT_EQ(events, (std::vector<std::string>{"GE_FlushEnergy", "GE_PopPointNum"}));
    }
    // The raw areas add up without rounding: 0 + 1 + 2 + 3 + 5 + 7 = 18.
    EXPECT_FLOAT_EQ(lm.LevelAreaSum, 18);
}

TEST_F(LaserManagerTest, FaverLevelFollowsTheCombo) {
    auto& lm = Idle();
    struct Case {
        int combo, level;
        bool faver;
    };
    // The tiers begin at exactly 50, 100 and 200, and there is none above the third. isFaver holds
    // from tier 1 upward.
    const Case cases[] = {{0, 0, false},  {49, 0, false}, {50, 1, true},  {99, 1, true},
                          {100, 2, true}, {199, 2, true}, {200, 3, true}, {1000, 3, true}};
    for (const auto& c : cases) {
        lm.SumCombo = c.combo;
        EXPECT_EQ(lm.GetFaverLevel(), c.level) << "combo " << c.combo;
        EXPECT_EQ(lm.isFaver(), c.faver) << "combo " << c.combo;
    }
}

TEST_F(LaserManagerTest, LeftAreaCheckCountsVanishedAreaAsCleared) {
    auto& lm = Idle();
    // Two pieces still present, 30 in all; they register on their first frame.
    for (float w : {10.0f, 20.0f}) {
        auto& o = engine::GameObject::Create("piece");
        o.AddComponent<engine::BoxCollider2D>().size = {w, 1};
        o.AddComponent<game::PoligonObjAreaData>();
    }
    Frames(1);
    ASSERT_EQ(lm.dataList.size(), 2u);
    lm.LevelArea = 100;
    lm.LevelAreaSum = 60;
    // Of 100 in all, 60 is cleared and 30 still present, so 10 has vanished unreported. GetPercent
    // without an argument counts that too: 60 + 10 = 70.
    lm.checkLeftAreaPluse();
    EXPECT_FLOAT_EQ(lm.AreaPluse, 10);
    EXPECT_EQ(lm.GetPercent(), 70);

    // More area present than missing: the earlier value stays.
    auto& big = engine::GameObject::Create("piece");
    // Now 45 is present, and with the 60 cleared that makes 105 of 100. The difference would be
    // -5, so AreaPluse must not be overwritten.
    big.AddComponent<engine::BoxCollider2D>().size = {15, 1};
    big.AddComponent<game::PoligonObjAreaData>();
    Frames(1);
    lm.checkLeftAreaPluse();
    EXPECT_FLOAT_EQ(lm.AreaPluse, 10);

    // A piece destroyed without a report is skipped by the sum.
    engine::Destroy(&big);
    Frames(1);
    EXPECT_FLOAT_EQ(lm.GetLeftArea(), 30);
}

TEST_F(LaserManagerTest, TappingTheGaugeStartsEnergyShootingOnlyWhenFull) {
    auto& lm = Idle();
    // The gauge is the sum of three fields and is full at 380. One short of that, a tap must
    // neither start the shooting nor spend anything.
    lm.EnergyOldStage = 100;
    lm.EnergyThisStage = 79;
    lm.EnergyFromAD = 200;  // 379 of 380
    game::EventDispacher::GetInstance().send(game::GameEvent::clickUseEnergy);
    EXPECT_EQ(lm.EnergyShootingTime, 0);
    EXPECT_FLOAT_EQ(lm.EnergyThisStage, 79);

    lm.EnergyThisStage = 80;
    EXPECT_FLOAT_EQ(lm.GetEnergyRate(), 1);
    game::EventDispacher::GetInstance().send(game::GameEvent::clickUseEnergy);
    // The 20 counts automatic bullets, not volleys: LevelConfigTest sees ten volleys from two
    // cannons.
    EXPECT_EQ(lm.EnergyShootingTime, 20);
    EXPECT_TRUE(lm.IsEnergyShooting());
    // Starting the shooting spends all three parts of the gauge, so none carries over into the
    // next filling.
    EXPECT_EQ(lm.EnergyOldStage + lm.EnergyThisStage + lm.EnergyFromAD, 0);

    // A watched video fills the gauge; the player still has to tap it.
    game::EventDispacher::GetInstance().send(game::AdEvent::RewardADReward);
    EXPECT_FLOAT_EQ(lm.GetEnergyRate(), 1);
}

TEST_F(LaserManagerTest, NextOnLevelTwoOfTheFirstPassFillsTheGauge) {
    // The level has to be saved before the manager is created, since the manager picks it up from
    // the store.
    game::GameDataSave::SetInt("level", 2);
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<LaserManager>();
    Frames(1);
    ASSERT_EQ(lm.level, 2);
    RecordEvents();
    lm.Next(false);
    EXPECT_EQ(lm.level, 3);
    EXPECT_EQ(game::GameDataSave::GetInt("level", 0), 3);
    EXPECT_FLOAT_EQ(lm.GetEnergyRate(), 1);
    std::vector<std::string> expected = {"AdEvent_CheckShowInsertAD"};
    for (const auto& e : LevelStartEvents()) expected.push_back(e);
    // The gift sends its own energy event after the level has started, so GE_FlushEnergy appears
    // twice in the list.
    expected.push_back("GE_FlushEnergy");
    EXPECT_EQ(events, expected);
}

TEST_F(LaserManagerTest, NextOnTheLastLevelStartsTheNextPass) {
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<LaserManager>();
    Frames(1);
    ASSERT_EQ(lm.levelMax, 60) << "the repo's level table";
    // Jumping to the last row by hand saves playing sixty levels. Next then wraps to level 1,
    // counts one finished pass, clears the retries and saves both the level and the pass count.
    lm.level = lm.levelMax;
    lm.reTryTime = 2;
    lm.Next(false);
    EXPECT_EQ(lm.level, 1);
    EXPECT_EQ(lm.levelClearTime, 1);
    EXPECT_EQ(lm.reTryTime, 0);
    EXPECT_EQ(game::GameDataSave::GetInt("level", 0), 1);
    EXPECT_EQ(game::GameDataSave::GetInt("levelClearTime", 0), 1);
}

TEST_F(LaserManagerTest, ALevelThatCannotBeMadeIsReportedAndTheGameGoesOn) {
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<LaserManager>();
    // Set after creation and before the first frame, so the bad number gets past the check made on
    // saved levels and reaches level making itself.
    lm.level = 61;  // the table has sixty rows
    RecordEvents();
    // The second frame shows that the failure is not repeated: the start events are still sent
    // just once, and the clear check copes with having no level configuration.
    Frames(2);
    EXPECT_EQ(lm.levelError, "level 61 has no row in the level table");
    EXPECT_TRUE(log_.Contains("LaserManager: level 61 has no row in the level table"));
    EXPECT_FALSE(lm.levelconfig);
    EXPECT_FALSE(lm.IsPercentComplite());
    EXPECT_EQ(events, LevelStartEvents());
}

}  // namespace

namespace {
TEST_F(LaserManagerTest, ASavedLevelOutsideTheTableStartsLevelOneAndTouchesNothingSaved) {
    // Covers zero, a negative number, a number past the last row and the largest int.
    for (int saved : {0, -5, 99, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(saved);
        game::GameDataSave::SetInt("level", saved);
        game::GameDataSave::SetInt("levelClearTime", 4);
        // Clearing the log on each pass lets the count below stand for this manager alone.
        log_.Clear();
        auto& lm = engine::GameObject::Create("GameManager").AddComponent<LaserManager>();
        // No frame has run yet, so the fallback to level 1 happens while the component is being
        // added.
        EXPECT_EQ(lm.level, 1);
        EXPECT_EQ(log_.Count("is not in the level table"), 1u);
        EXPECT_EQ(lm.levelClearTime, 4);
        // The default of 1 differs from the values tried, so a deleted key would fail here just as
        // a rewritten one would.
        EXPECT_EQ(game::GameDataSave::GetInt("level", 1), saved) << "rewritten only by the next level move";
        EXPECT_EQ(game::DataManager::instance().getMapFilePath(saved), "");
        // The manager is removed and a frame run, so that the next pass starts without it.
        engine::Destroy(&lm.gameObject());
        Frames(1);
    }
}
}  // namespace
