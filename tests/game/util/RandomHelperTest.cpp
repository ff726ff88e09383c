/*
 * Checks the random helpers in two ways: by drawing many values and looking at the set or share of
 * results, and by queueing exact draws so that a single result can be predicted. Queued draws are
 * used up in order, before the generator supplies more. Fixed draws reach limits that a seeded run
 * would hardly hit, such as exactly 0 or the largest float below 1. The seed tests compare floats
 * exactly, since a replayed sequence must match bit for bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "game/util/RandomHelper.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {
class RandomHelperTest : public EngineTest {};

constexpr float kLastDraw = 1.0f - 1.0f / 16777216.0f;  // the largest draw below 1
}  // namespace

// Both bounds of RangeInt can be drawn, while RandIndex stops below its count. With 2000 draws
// over three values, a missing one points to a wrong bound rather than to chance.
TEST_F(RandomHelperTest, IntegerPicksStayInsideTheirBounds) {
    std::set<int> ints, indexes;
    for (int k = 0; k < 2000; ++k) {
        ints.insert(RandomHelper::RangeInt(2, 4));
        indexes.insert(RandomHelper::RandIndex(3));
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2}));
}

TEST_F(RandomHelperTest, TheLargestDrawStillLandsBelowTheExcludedBound) {
    // In plain float arithmetic these round up onto the excluded bound.
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{2, 4}, Case{0, 0}, Case{-3, 5}, Case{0, 1000000}}) {
        // For 2..4 the plain formula is 2 + 3 x draw. In float that rounds to exactly 5, which
        // would truncate to a value above the maximum.
        RandomHelper::QueueDrawsForTest({kLastDraw});
        EXPECT_EQ(RandomHelper::RangeInt(c.min, c.max), c.max);
    }
    RandomHelper::QueueDrawsForTest({kLastDraw});
    EXPECT_EQ(RandomHelper::RandIndex(3), 2);
    RandomHelper::QueueDrawsForTest({kLastDraw});
    EXPECT_LT(RandomHelper::Range(2, 5), 5.0f);
    RandomHelper::QueueDrawsForTest({0});
    EXPECT_EQ(RandomHelper::RangeInt(2, 4), 2);
}

TEST_F(RandomHelperTest, SameSeedSameSequence) {
    RandomHelper::SetSeed(77);
    std::vector<float> a;
    for (int k = 0; k < 8; ++k) a.push_back(RandomHelper::Range01());
    RandomHelper::SetSeed(77);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(RandomHelper::Range01(), a[static_cast<std::size_t>(k)]);
}

TEST(RandomHelperSeed, EachEngineStartsFromItsOwnSeed) {
    auto firstDraws = [](std::uint32_t seed) {
        engine::EngineConfig config;
        config.seed = seed;
        // Building the engine is what reseeds RandomHelper, so e matters although nothing reads
        // it. It must stay alive during the draws and is destroyed before the next call builds
        // another.
        engine::Engine e(config);
        std::vector<float> out;
        for (int k = 0; k < 4; ++k) out.push_back(RandomHelper::Range01());
        return out;
    };
    EXPECT_EQ(firstDraws(5), firstDraws(5));
    EXPECT_NE(firstDraws(5), firstDraws(6));
}

TEST_F(RandomHelperTest, WeightedPicks) {
    for (int k = 0; k < 200; ++k) {
        // The list holds weight and value in turn: 5 has weight 0 and 7 has weight 10, so 7 is the
        // one possible result.
        EXPECT_EQ(RandomHelper::GetRandomItem(std::vector<int>{0, 5, 10, 7}), 7);
        const float u = RandomHelper::Range01();
        // The draw is taken first and queued again, so the test knows which value the pick will
        // use. A draw of exactly 0 selects index 0 even though its weight is 0.
        RandomHelper::QueueDrawsForTest({u});
        EXPECT_EQ(RandomHelper::GetIndexByRateArray(std::vector<int>{0, 0, 5}), u == 0 ? 0 : 2);
    }
    RandomHelper::QueueDrawsForTest({0});
    EXPECT_EQ(RandomHelper::GetIndexByRateArray(std::vector<int>{0, 0, 5}), 0);
    EXPECT_EQ(RandomHelper::GetIndexByRateArray(std::vector<int>{}), -1);
    // A weight without a value leaves nothing to pick, and the result is 0.
    EXPECT_EQ(RandomHelper::GetRandomItem(std::vector<int>{9}), 0);
    // A trailing weight without its value is never picked (and never read past).
    for (int k = 0; k < 50; ++k) EXPECT_EQ(RandomHelper::GetRandomItem(std::vector<int>{1, 4, 100}), 4);

    // Roughly in proportion to the weights.
    std::map<int, int> seen;
    for (int k = 0; k < 4000; ++k) ++seen[RandomHelper::GetRandomItemInList({1, 10, 3, 20})];
    // 20 has weight 3 out of 4. Over 4000 draws the share varies by roughly 0.007, so a tolerance
    // of 0.05 leaves wide room for chance.
    EXPECT_NEAR(seen[20] / 4000.0, 0.75, 0.05);
}

TEST_F(RandomHelperTest, ShufflesAndExtractionsKeepEveryElementOnce) {
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<int> base{1, 2, 3, 4, 5, 6};
    std::vector<int> a = base, b = base;
    RandomHelper::Shuffle(a);
    RandomHelper::ShuffleT(b);
    EXPECT_EQ(sorted(a), base);
    EXPECT_EQ(sorted(b), base);
    EXPECT_EQ(sorted(RandomHelper::CreateRandIntArray(3, 7)), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(RandomHelper::CreateRandIntArray(5, 4).empty());

    std::vector<int> source = base;
    // Elements move out of source into the result, so the two together must still make up base.
    const auto taken = RandomHelper::RandGetElement(source, 4);
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(source.size(), 2u);
    std::vector<int> all = taken;
    all.insert(all.end(), source.begin(), source.end());
    EXPECT_EQ(sorted(all), base);
    EXPECT_EQ(RandomHelper::RandGetElement(source, 9).size(), 2u);  // stops when empty
    // The call above emptied source, and extracting from an empty list gives 0.
    EXPECT_EQ(RandomHelper::RandExtract(source), 0);
}

TEST_F(RandomHelperTest, ShapedDraws) {
    RandomHelper::QueueDrawsForTest({0.25f});
    // Low draws fall on the positive side: 4 - 8 x 0.25 = 2.
    EXPECT_FLOAT_EQ(RandomHelper::RangeMinuseXToPluseX(4), 2);
    // One draw per sign; 0.5 itself still counts as negative.
    RandomHelper::QueueDrawsForTest({0.5f, 0.75f});
    EXPECT_EQ(RandomHelper::GetRandomSign(), -1);
    EXPECT_EQ(RandomHelper::GetRandomSign(), 1);
    RandomHelper::QueueDrawsForTest({0.25f});
    // A quarter of 0..360 is 90, which points left from up: 2 to the left of 1,1 is -1,1. The
    // centre's z is kept.
    const auto p = RandomHelper::GetRandomRoundPosWithAngel({1, 1, 3}, 2, 0, 360);  // 90 degrees
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 3);
    for (int k = 0; k < 50; ++k) EXPECT_NEAR(RandomHelper::GetRandDir().Length(), 1, 1e-4f);
}
