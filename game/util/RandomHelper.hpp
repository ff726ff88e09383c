#pragma once
// The one random generator of the game and the picks made from it. Created on first use, seeded
// from the running engine's seed (so a headless run with the same seed repeats) or, with no engine,
// from the clock's milliseconds. A new engine starts a fresh generator. Main thread only.
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

class RandomHelper {
  public:
    // The shared generator (made on first use).
    static std::mt19937& random();
    static void SetSeed(std::uint32_t seed);

    // One draw u in [0, 1), as a float that never rounds up to 1.
    static float Range01();
    // In [minInclude, maxExclude) when min < max.
    static float Range(float minInclude, float maxExclude);
    static float Range0ToMax(float maxExclude);
    static float RangeMinuseXToPluseX(float XNumber);
    // minInclude ... maxInclude, both included.
    static int RangeInt(int minInclude, int maxInclude);
    // 0 ... MumberCount - 1 (0 for a count below 1).
    static int RandIndex(int MumberCount);
    static bool GetRandomBool(float trueRate) { return Range01() < trueRate; }
    static bool RandomBool(float TrueRate) { return GetRandomBool(TrueRate); }
    static int GetRandomSign() { return Range01() > 0.5f ? 1 : -1; }
    static engine::Color RandColor();
    static engine::Vec2 GetRandDir();
    static engine::Vec2 GetRandPos(engine::Vec2 min, engine::Vec2 max);
    static engine::Vec3 GetRandomRoundPosWithAngel(engine::Vec3 StartPos, float Length, float vDegreeFrom,
                                                   float vDegreeTo);
    static engine::Vec3 GetRandomRoundPos(engine::Vec3 StartPos, float Length);

    static void Shuffle(std::span<int> numbers);
    template <class T>
    static void ShuffleT(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int j = RandIndex(n);
            if (j != i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
    static std::vector<int> CreateRandIntArray(int FromInclude, int ToInclude);
    // Up to Num elements taken out of `list` at random, in the order drawn.
    template <class T>
    static std::vector<T> RandGetElement(std::vector<T>& list, int Num) {
        std::vector<T> out;
        for (int k = 0; k < Num && !list.empty(); ++k) out.push_back(RandExtract(list));
        return out;
    }
    // One element taken out at random; a default value from an empty list.
    template <class T>
    static T RandExtract(std::vector<T>& list) {
        if (list.empty()) return T{};
        const auto at = list.begin() + RandIndex(static_cast<int>(list.size()));
        T picked = std::move(*at);
        list.erase(at);
        return picked;
    }
    // Weighted index; -1 for an empty array.
    static int GetIndexByRateArray(std::span<const int> RateArray);
    // Weighted pick from (weight, value) pairs; 0 with fewer than two numbers.
    static int GetRandomItem(std::span<const int> ItemList);
    static int GetRandomItemInList(const std::vector<int>& ItemList) { return GetRandomItem(ItemList); }

    // Tests: the next draws of Range01 come from this list before the generator is used again.
    static void QueueDrawsForTest(std::vector<float> draws);

  private:
    // An integer below n from the generator (n >= 1).
    static int NextInt(int n);
};

}  // namespace game
