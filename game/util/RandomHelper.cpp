/*
 * Draws the game's random numbers and makes weighted, ranged and list picks from them. Range01 is
 * the usual source: it uses up queued draws first and then turns to the shared generator. Shuffle
 * goes through NextInt straight to the generator, so queued draws do not steer it. Generator and
 * queue are shared by all callers and cleared together by the StaticReset callback. Adding,
 * dropping or reordering a draw therefore changes what later callers get from the same seed.
 */
#include "game/util/RandomHelper.hpp"

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>

#include "engine/core/Engine.hpp"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
std::optional<std::mt19937> gRandom;
std::deque<float> gQueued;

const engine::StaticReset kReset([] {
    gRandom.reset();
    gQueued.clear();
});

std::uint32_t StartSeed() {
    if (auto* e = engine::Engine::Current()) return e->config().seed;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder leaves seeds 0 to 999 when no engine is running.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                                      1000);
}

// Just below `max`, for results that float rounding pushed onto an excluded bound.
float Below(float value, float min, float max) {
    // Only a rising range is corrected; with equal or reversed bounds the value passes through
    // unchanged.
    if (min < max && value >= max) return std::nextafter(max, min);
    return value;
}
}  // namespace

std::mt19937& RandomHelper::random() {
    if (!gRandom) gRandom.emplace(StartSeed());
    return *gRandom;
}

void RandomHelper::SetSeed(std::uint32_t seed) {
    // Restarts the sequence at once; draws still queued are kept and come out first.
    gRandom.emplace(seed);
}

float RandomHelper::Range01() {
    if (!gQueued.empty()) {
        const float u = gQueued.front();
        gQueued.pop_front();
        return u;
    }
    // 24 bits fill a float's mantissa exactly, so the draw stays below 1.
    return static_cast<float>(random()() >> 8) * (1.0f / 16777216.0f);
}

float RandomHelper::Range(float minInclude, float maxExclude) {
    const double v = (static_cast<double>(maxExclude) - minInclude) * Range01() + minInclude;
    // The double is below the bound, but narrowing it to float can round up onto maxExclude, hence
    // Below.
    return Below(static_cast<float>(v), minInclude, maxExclude);
}

float RandomHelper::Range0ToMax(float maxExclude) {
    return Below(Range01() * maxExclude, 0.0f, maxExclude);
}

float RandomHelper::RangeMinuseXToPluseX(float XNumber) {
    // Runs from XNumber at a draw of 0 down towards -XNumber: for 10, a draw of 0.25 gives 10 - 20
    // * 0.25 = 5.
    return XNumber - 2 * XNumber * Range01();
}

int RandomHelper::RangeInt(int minInclude, int maxInclude) {
    // Worked in double: in float, 3 * (1 - 2^-24) + 2 rounds up to 5 and RangeInt(2, 4) would give 5.
    const double v = (static_cast<double>(maxInclude) + 1 - minInclude) * Range01() + minInclude;
    // A plain cast would truncate towards zero and skew negative ranges: RangeInt(-3, -1) with a
    // draw of 0.5 reaches -1.5, which must become -2, not -1.
    const int r = static_cast<int>(std::floor(v));
    return maxInclude >= minInclude && r > maxInclude ? maxInclude : r;
}

int RandomHelper::RandIndex(int MumberCount) {
    if (MumberCount < 1) return 0;
    const int r = static_cast<int>(static_cast<double>(MumberCount) * Range01());
    // The generator's own draws stay below the count; the clamp catches a queued draw of 1.
    return r < MumberCount ? r : MumberCount - 1;
}

engine::Color RandomHelper::RandColor() {
    // Separate declarators run left to right, so a given seed fills red, green and blue in a fixed
    // order.
    const float r = Range(0, 1), g = Range(0, 1), b = Range(0, 1);
    return {r, g, b, 1};
}

Vec2 RandomHelper::GetRandDir() {
    const float x = Range(-1, 1), y = Range(-1, 1);
    return Vec2{x, y}.Normalized();
}

Vec2 RandomHelper::GetRandPos(Vec2 min, Vec2 max) {
    const float x = Range(min.x, max.x), y = Range(min.y, max.y);
    return {x, y};
}

Vec3 RandomHelper::GetRandomRoundPosWithAngel(Vec3 StartPos, float Length, float vDegreeFrom,
                                              float vDegreeTo) {
    const Vec2 d = Vec2{0, Length}.Rotated(Range(vDegreeFrom, vDegreeTo));
    return StartPos + Vec3(d, 0);
}

Vec3 RandomHelper::GetRandomRoundPos(Vec3 StartPos, float Length) {
    return GetRandomRoundPosWithAngel(StartPos, Length, 0, 360);
}

int RandomHelper::NextInt(int n) {
    // Scales a 32-bit draw to 0 ... n - 1 by keeping the upper half of a 64-bit product: a draw of
    // 2^31 with n = 10 gives 5. In 32 bits the product would overflow.
    return static_cast<int>((static_cast<std::uint64_t>(random()()) * static_cast<std::uint64_t>(n)) >> 32);
}

void RandomHelper::Shuffle(std::span<int> numbers) {
    const int n = static_cast<int>(numbers.size());
    for (int i = 0; i < n; ++i)
        std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(NextInt(n))]);
}

// Each value of the range appears once, because a drawn one is erased from the ordered list.
// FromInclude above ToInclude gives an empty result.
std::vector<int> RandomHelper::CreateRandIntArray(int FromInclude, int ToInclude) {
    std::vector<int> ordered;
    for (int v = FromInclude; v <= ToInclude; ++v) ordered.push_back(v);
    std::vector<int> out;
    out.reserve(ordered.size());
    while (!ordered.empty()) {
        auto at =
            static_cast<std::size_t>(static_cast<double>(Range01()) * static_cast<double>(ordered.size()));
        if (at >= ordered.size()) at = ordered.size() - 1;
        out.push_back(ordered[at]);
        ordered.erase(ordered.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

int RandomHelper::GetIndexByRateArray(std::span<const int> RateArray) {
    long long sum = 0;
    for (int r : RateArray) sum += r;
    // The draw becomes a point on the summed weights, and the first running total to reach it
    // wins: weights 1, 3 with a draw of 0.5 give x = 2, totals 1 and 4, so index 1.
    const float x = static_cast<float>(sum) * Range01();
    long long running = 0;
    for (std::size_t i = 0; i < RateArray.size(); ++i) {
        running += RateArray[i];
        if (static_cast<float>(running) >= x) return static_cast<int>(i);
    }
    return -1;
}

int RandomHelper::GetRandomItem(std::span<const int> ItemList) {
    if (ItemList.size() <= 1) return 0;
    // An odd trailing weight has no value to give, so only whole pairs count.
    const std::size_t pairs = ItemList.size() / 2;
    long long total = 0;
    for (std::size_t p = 0; p < pairs; ++p) total += ItemList[2 * p];
    const float x = Range01() * static_cast<float>(total);
    long long running = 0;
    for (std::size_t p = 0; p < pairs; ++p) {
        running += ItemList[2 * p];
        // Strictly greater, so a pair of weight 0 is passed over even at x = 0: with (0, 7), (2,
        // 9) the totals are 0 and 2, and 9 is returned.
        if (static_cast<float>(running) > x) return ItemList[2 * p + 1];
    }
    // Reached when no total exceeds x, for instance when the weights are all 0.
    return 0;
}

void RandomHelper::QueueDrawsForTest(std::vector<float> draws) {
    // Replaces whatever is still queued instead of adding to it.
    gQueued.assign(draws.begin(), draws.end());
}

}  // namespace game
