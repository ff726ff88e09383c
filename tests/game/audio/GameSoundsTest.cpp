/*
 * Plays shipped levels and tells which sounds were asked for by reading clip names off the players
 * of SoundClipManager, with no look at the audio output. One test taps and gathers the names heard
 * over many frames; the other adds cleared area by hand and looks at the latest effect after each
 * step. Open has to come first, because it brings up the two managers that the rest reaches
 * through their static instances.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/GameStart.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace {

using game::LaserManager;
using game::SoundClipManager;

// The game screen as shipped (its sound managers included), on the mixer's dummy driver.
class GameSoundsTest : public GameplayTest {
  protected:
    LaserManager& Open(int level) {
        EXPECT_TRUE(game::GameStart::Open(level).ok);
        Frames(1);
        EXPECT_TRUE(SoundClipManager::instance);
        return *LaserManager::instance;
    }
    // The clips on the players now (each effect stays on its player until ten more have played).
    void Collect(std::set<std::string>& heard) const {
        for (const auto& p : SoundClipManager::instance->playerList)
            if (p && p->clip) heard.insert(p->clip->name());
    }
    // FreePlayerIndex is the player to be used next, so the latest effect sits one place before
    // it. Adding n keeps the index from going negative: with ten players and index 0, (0 + 10 - 1)
    // % 10 gives 9.
    std::string LastPlayed() const {
        const auto& m = *SoundClipManager::instance;
        const int n = static_cast<int>(m.playerList.size());
        const auto& p = m.playerList[static_cast<std::size_t>((m.FreePlayerIndex + n - 1) % n)];
        return p->clip ? p->clip->name() : "";
    }
};

TEST_F(GameSoundsTest, ATapIsHeardBouncingCuttingAndClearingPieces) {
    Open(3);  // a top wall to bounce off
    Frames(5);
    std::set<std::string> heard;
    game::GameStart::Tap(360, 640);
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        Collect(heard);
    }
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (heard.count(n)) return true;
        return false;
    };
    std::string all;
    for (const auto& h : heard) all += h + " ";
    EXPECT_TRUE(any({"water1", "water2", "water3", "water4", "water5"})) << "a bounce: " << all;
    EXPECT_TRUE(any({"splite1", "splite2"})) << "a cut";
    EXPECT_TRUE(heard.count("splite3")) << "a piece out of the field";
    EXPECT_FALSE(heard.count("win"));
}

TEST_F(GameSoundsTest, TheClearPlaysWinOnceAndTheBurstHasItsOwnSound) {
    LaserManager& lm = Open(1);
    Frames(5);
    ASSERT_GT(lm.LevelArea, 0);
    lm.AddCompliteArea(lm.LevelArea * 0.5f);
    EXPECT_EQ(LastPlayed(), "splite3");
    lm.AddCompliteArea(lm.LevelArea * 0.4f);  // past the level's percentage
    ASSERT_TRUE(lm.IsPercentComplite());
    EXPECT_EQ(LastPlayed(), "win");
    // The total is now 0.95 of the area, still past the percentage, yet the ordinary piece sound
    // returns: win belongs to the crossing alone.
    lm.AddCompliteArea(lm.LevelArea * 0.05f);
    EXPECT_EQ(LastPlayed(), "splite3");
    lm.EnergyShooting();
    EXPECT_EQ(LastPlayed(), "splite6");
}

}  // namespace
