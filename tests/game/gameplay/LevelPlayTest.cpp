/*
 * Plays levels from the table from end to end, with real cannons, bullets, slicing, area trackers
 * and manager working together. Open has to come first: it starts the game screen and runs the
 * frame after which LaserManager::instance and the target root can be used. The cases then tap,
 * step frames, and compare pieces, areas, percent and events. One case opens a level that does not
 * exist and checks that the failure comes back as a result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/PoligonObjAreaData.hpp"

namespace {

using game::LaserManager;
using game::LevelConfig;

// The game screen from the repo's scene and level table, played headless with scripted taps.
class LevelPlayTest : public GameplayTest {
  protected:
    LaserManager& Open(int level) {
        // EXPECT is used rather than ASSERT because a fatal assertion can only return from a void
        // function, and this one returns the manager.
        const auto start = game::GameStart::Open(level);
        EXPECT_TRUE(start.ok) << start.error;
        Frames(1);
        // Read after the frame, because the level is made there and errors from making it do not
        // show in the result of Open.
        EXPECT_EQ(game::GameStart::LevelError(), "");
        return *LaserManager::instance;
    }
    void TapAndWait(float seconds) {
        game::GameStart::Tap(360, 640);
        // The engine steps 60 frames per second, so 0.5 s becomes 30 frames, with fractions cut
        // off.
        Frames(static_cast<int>(seconds * 60));
    }
    static std::vector<engine::slicing::Slicer2D*> Targets() {
        // Whole targets and cut pieces both carry a Slicer2D under this root, so the count grows
        // as a target is cut.
        return LevelConfig::targetRoot->gameObject().GetComponentsInChildren<engine::slicing::Slicer2D>();
    }
};

TEST_F(LevelPlayTest, TapsCutTheTargetIntoPiecesThatFallAndCount) {
    auto& lm = Open(1);
    ASSERT_TRUE(lm.levelconfig);
    Frames(5);
    ASSERT_EQ(Targets().size(), 1u);
    EXPECT_FLOAT_EQ(lm.LevelArea, 4) << "the 2 x 2 square registered in the first frames";

    RecordEvents();
    // The combo is compared as a difference, so the check does not depend on where it stood before
    // the tap.
    const int comboBefore = lm.SumCombo;

    TapAndWait(0.5f);
    EXPECT_EQ(lm.levelconfig->BulletNum(), 19);
    const auto pieces = Targets();
    ASSERT_GE(pieces.size(), 2u) << "the square is replaced by pieces under the target root";
    for (auto* p : pieces) {
        EXPECT_TRUE(p->IsPieces);
        EXPECT_EQ(p->transform().parent(), LevelConfig::targetRoot.get());
    }
    EXPECT_EQ(lm.SumCombo - comboBefore, lm.piecesMade) << "the combo rises by the returned counts";
    EXPECT_GT(lm.piecesMade, 0);

    // Let the freed pieces fall out of the field.
    Frames(240);
    int completed = 0;
    // Each pop-up marks one fallen piece and has to sit between its energy event and the percent
    // event. The two ASSERT lines keep the neighbour lookups inside the vector.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] != "GE_PopPointNum") continue;
        ++completed;
        ASSERT_GE(i, 1u);
        EXPECT_EQ(events[i - 1], "GE_FlushEnergy");
        ASSERT_LT(i + 1, events.size());
        EXPECT_EQ(events[i + 1], "GE_FlushClickpercent");
    }
    EXPECT_GE(completed, 1) << "some piece fell below the floor";
    EXPECT_EQ(static_cast<int>(points.size()), completed);
    // Each fallen piece counted once: cleared and remaining area add up to the level's.
    EXPECT_NEAR(lm.LevelAreaSum + lm.GetLeftArea(), lm.LevelArea, 1e-3);
    EXPECT_GT(lm.GetPercent(), 0);
    EXPECT_LT(lm.GetPercent(), 100) << "the anchored part stays";
    // Level 1 uses the default threshold of 74, so the clear flag must agree with the percent
    // however the cuts turned out.
    EXPECT_EQ(lm.IsPercentComplite(), lm.GetPercent() >= 74);
}

TEST_F(LevelPlayTest, TheClearThresholdIsTheLevels) {
    auto& lm = Open(4);
    Frames(5);
    // Both values belong to level 4 and differ from the defaults of 74 percent and 20 bullets, so
    // they show that the level's own settings are used.
    EXPECT_EQ(LevelConfig::instance->complitePercent, 85);
    EXPECT_EQ(LevelConfig::instance->BulletNum(), 12);
    ASSERT_GT(lm.LevelArea, 0);
    // A level area of 200 puts both sums below on exact halves, where rounding to even decides: 86
    // reaches the threshold of 85, and 84 does not.
    lm.LevelArea = 200;
    lm.LevelAreaSum = 171;  // 85.5 rounds to 86
    EXPECT_EQ(lm.GetPercent(), 86);
    EXPECT_TRUE(lm.IsPercentComplite());
    lm.LevelAreaSum = 169;  // 84.5 rounds to 84
    EXPECT_FALSE(lm.IsPercentComplite());
}

TEST_F(LevelPlayTest, EveryLevelStartSendsTheNineEventsInOrder) {
    // Listening starts before Open, because the start events are sent while it runs.
    RecordEvents();
    auto& lm = Open(2);
    EXPECT_EQ(events, LevelStartEvents()) << "InitGame";
    // Puts a bullet in flight, so that Retry has something to clear away.
    TapAndWait(0.2f);

    events.clear();
    lm.Retry();
    EXPECT_EQ(events, LevelStartEvents()) << "Retry";
    EXPECT_EQ(lm.reTryTime, 1);
    // 20 bullets plus 3 for the first retry.
    EXPECT_EQ(LevelConfig::instance->BulletNum(), 23);
    EXPECT_EQ(LaserManager::laserRoot->childCount(), 0) << "bullets still flying are gone";
    // The removed level's objects need a frame to go. Counted earlier, old and new targets could
    // both be listed.
    Frames(1);
    EXPECT_EQ(Targets().size(), 1u) << "the old level is gone, the new one is whole";

    events.clear();
    lm.Next(false);
    std::vector<std::string> expected = {"AdEvent_CheckShowInsertAD"};
    for (const auto& e : LevelStartEvents()) expected.push_back(e);
    expected.push_back("GE_FlushEnergy");  // level 3 of the first pass: the gauge gift
    EXPECT_EQ(events, expected) << "Next";
    EXPECT_EQ(lm.level, 3);
    EXPECT_EQ(LevelConfig::instance->BulletNum(), 20) << "retries start again";
}

TEST_F(LevelPlayTest, ALevelOutsideTheTableIsAClearError) {
    // One past the last row. Open hands back the reason instead of throwing, and the screen still
    // gets an error text to show.
    const auto start = game::GameStart::Open(61);
    EXPECT_FALSE(start.ok);
    EXPECT_EQ(start.error, "level 61 is not in the level table (levels 1 to 60)");
    EXPECT_TRUE(log_.Contains("GameStart: level 61 is not in the level table"));
    Frames(3);  // the game keeps running
    EXPECT_NE(engine::GameObject::Find("Canvas/ErrorText"), nullptr);
}

}  // namespace
