/*
 * Checks how LevelConfig collects its parts when it is created, how a tap spends bullets, and how
 * an energy burst becomes automatic volleys. Each case builds its level by hand from child objects
 * with the names LevelConfig searches for, next to a disabled LaserManager that holds the shooting
 * state. Fired bullets are recognised by not having started yet, so NewBullets has to be called
 * before another frame passes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayBuild.hpp"
#include "GameplayFixture.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/ShootPanel.hpp"

namespace {

using game::LevelConfig;
using gameplay_test::MakeCannon;

class LevelConfigTest : public GameplayTest {
  protected:
    LevelConfigTest() {
        manager = &engine::GameObject::Create("GameManager").AddComponent<game::LaserManager>();
        manager->SetEnabled(false);  // no level from the table: each case builds its own
    }

    // A level root with its children laid out; `config` runs its creation once all are in place.
    LevelConfig& MakeLevel(int complitePercent, int cannons) {
        auto& root = engine::GameObject::Create("Level");
        // While the root is inactive, adding LevelConfig does not run its creation. If it did, the
        // order of the steps below would decide what it finds.
        root.SetActive(false);
        for (const char* n : {"target", "cannon", "BG", "Wall1"})
            engine::GameObject::Create(n, &root.transform());
        auto* cannonRoot = root.transform().Find("cannon");
        for (int i = 0; i < cannons; ++i) MakeCannon(cannonRoot, {static_cast<float>(i) - 1, -4}, {0, 1});
        auto& config = root.AddComponent<LevelConfig>();
        // Has to be set before activation, because creation replaces 0 with the default of 74.
        config.complitePercent = complitePercent;
        root.SetActive(true);
        return config;
    }

    // Bullets made since the last call (they have not had their first frame yet).
    std::vector<game::LazerBullet*> NewBullets() {
        // Meant to be called after every single frame. A bullet that lives through another frame
        // counts as started and would be missed.
        std::vector<game::LazerBullet*> out;
        for (auto* b :
             game::LaserManager::laserRoot->gameObject().GetComponentsInChildren<game::LazerBullet>())
            if (!b->started()) out.push_back(b);
        return out;
    }

    game::LaserManager* manager = nullptr;
};

TEST_F(LevelConfigTest, CreationFindsThePartsAndDefaultsTheClearPercent) {
    auto& level = MakeLevel(0, 2);
    EXPECT_EQ(LevelConfig::instance, &level);
    EXPECT_EQ(level.complitePercent, 74);
    EXPECT_EQ(LevelConfig::targetRoot->gameObject().name(), "target");
    EXPECT_EQ(level.WallRoot->gameObject().name(), "Wall1") << "no \"Wall\": the fallback";
    EXPECT_FALSE(level.staticBoxRoot);
    EXPECT_EQ(level.cannonsList.size(), 2u);
    // A percent that is already set is kept, and only 0 falls back to the default.
    EXPECT_EQ(MakeLevel(90, 1).complitePercent, 90);
}

TEST_F(LevelConfigTest, CannonGroupsAreSearchedOneLevelDeep) {
    auto& root = engine::GameObject::Create("Level");
    root.SetActive(false);
    auto& cannons = engine::GameObject::Create("cannon", &root.transform());
    auto& group = engine::GameObject::Create("group", &cannons.transform());
    // These three sit one group down and are found. The cannon under deeper and inner is two
    // groups down and is left out, so the total is 3 + 1 = 4.
    for (int i = 0; i < 3; ++i) MakeCannon(&group.transform(), {0, 0}, {0, 1});
    auto& deeper = engine::GameObject::Create("deeper", &cannons.transform());
    auto& inner = engine::GameObject::Create("inner", &deeper.transform());
    MakeCannon(&inner.transform(), {0, 0}, {0, 1});
    auto* direct = &MakeCannon(&cannons.transform(), {0, 0}, {0, 1});
    auto& config = root.AddComponent<LevelConfig>();
    root.SetActive(true);
    ASSERT_EQ(config.cannonsList.size(), 4u);
    // The group was added before the direct cannon, so its three come first in the list.
    EXPECT_EQ(config.cannonsList.back().get(), direct) << "in discovery order";
}

TEST_F(LevelConfigTest, ATapTakesOneBulletPerVolleyAndNoneWhenEmpty) {
    auto& level = MakeLevel(0, 2);
    level.SetBulletNum(1);
    RecordEvents();
    engine::GameObject::Create("panel").AddComponent<game::ShootPanel>().shoot();
    EXPECT_EQ(level.BulletNum(), 0);
    EXPECT_EQ(NewBullets().size(), 2u) << "every cannon fires, one bullet is taken";
    EXPECT_EQ(events, std::vector<std::string>{"GE_FlushBulletNum"});
    // Gives the two bullets their first frame, so that the next NewBullets lists only later ones.
    Frames(1);

    events.clear();
    // With no bullets left, the tap is dropped whole: no volley and no event.
    level.Shoot();
    EXPECT_TRUE(NewBullets().empty());
    EXPECT_TRUE(events.empty());

    // Taps during energy shooting fire nothing either.
    level.SetBulletNum(5);
    // Any charge above zero blocks taps. Five bullets are loaded, so an empty magazine cannot be
    // the reason nothing is taken.
    manager->EnergyShootingTime = 4;
    level.Shoot();
    EXPECT_EQ(level.BulletNum(), 5);
}

TEST_F(LevelConfigTest, BurstWithTwoCannonsFiresTenVolleysOfTwoAutomaticBullets) {
    auto& level = MakeLevel(0, 2);
    level.SetBulletNum(7);
    // Connected by hand, since the disabled manager has not made a level of its own to shoot with.
    manager->levelconfig = &level;
    RecordEvents();
    manager->EnergyShooting();
    EXPECT_EQ(events, std::vector<std::string>{"GE_flushEnergyShooting"});
    events.clear();

    std::vector<int> volleyFrames;
    int frame = 0;
    // Runs until the charge is used up and ten volleys have been seen. The limit of 200 frames
    // stops a burst that stalls, and the break after 20 volleys stops one that does not end.
    while (frame < 200 && (manager->EnergyShootingTime > 0 || volleyFrames.size() < 10)) {
        Frames(1);
        ++frame;
        const auto fired = NewBullets();
        if (fired.empty()) continue;
        volleyFrames.push_back(frame);
        ASSERT_EQ(fired.size(), 2u);
        for (auto* b : fired) EXPECT_EQ(b->color, 6);
        if (volleyFrames.size() > 20) break;
    }
    // Two cannons use up two of the 20 charges per volley, which makes ten volleys.
    ASSERT_EQ(volleyFrames.size(), 10u);
    EXPECT_NEAR(volleyFrames.front() / 60.0, 0.5, 0.05) << "the 0.4 s wait, then one 0.1 s interval";
    // Ten volleys have nine intervals of 0.1 s between them, hence 0.9 s from first to last.
    EXPECT_NEAR((volleyFrames.back() - volleyFrames.front()) / 60.0, 0.9, 0.05);
    EXPECT_EQ(manager->EnergyShootingTime, 0);
    EXPECT_EQ(level.BulletNum(), 7) << "automatic volleys take no bullets";
    // The event sent at the start was cleared above, so this one was sent later in the burst.
    EXPECT_EQ(std::count(events.begin(), events.end(), "GE_flushEnergyShooting"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "GE_FlushEnergy"), 1);
}

}  // namespace
