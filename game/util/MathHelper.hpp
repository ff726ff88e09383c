/*
 * Small numeric helpers for the rest of the game. The scalar ones are inline and build on one
 * another: GetRate forwards to Lerp, IsZeroVec2 to IsZero, and the four-value GetMin and GetMax to
 * the two-value forms. The inline range checks include both ends. IsZero tolerates a millionth
 * either way, while IsSameVec2 demands exact equality, so positions that went through arithmetic
 * may fail it.
 */
#pragma once
// Clamping, comparison and small vector arithmetic used all over the game. Stateless.
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

class MathHelper {
  public:
    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;

    // Named after the bound it enforces, not the result: this caps n from above, so CheckMax(7, 5)
    // gives 5 and CheckMax(3, 5) gives 3.
    static float CheckMax(float n, float max) { return n > max ? max : n; }
    static float CheckMin(float n, float min) { return n < min ? min : n; }
    static bool CheckMinMaxInt(int checkValue, int minInclude, int maxInclude) {
        return minInclude <= checkValue && checkValue <= maxInclude;
    }
    static engine::Vec3 Vec3Add(engine::Vec3& RetVec, engine::Vec3 addVec1, engine::Vec3 addVec2);
    static engine::Vec3 Vec3Sub(engine::Vec3& RetVec, engine::Vec3 subVec1, engine::Vec3 subVec2);
    static bool IsInClip(float n, float low, float high) { return low <= n && n <= high; }
    static bool IsInClipVec2(engine::Vec2 n, engine::Vec2 min, engine::Vec2 max);
    // Expects low <= high. low is tested first, so swapped bounds still return one of them:
    // Clip(1, 5, 3) gives 5 and Clip(6, 5, 3) gives 3.
    static float Clip(float n, float low, float high) { return n < low ? low : (n > high ? high : n); }
    static engine::Vec2 ClipVec2(engine::Vec2 n, engine::Vec2 min, engine::Vec2 max);
    static void Swap(int& a, int& b);
    static bool IsZero(float x) { return x >= -0.000001f && x <= 0.000001f; }
    static bool IsZeroVec2(engine::Vec2 v) { return IsZero(v.x) && IsZero(v.y); }
    static bool IsSameVec2(engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }
    // step is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20, a step of 0.5
    // gives 15 and 1.5 gives 25.
    static float Lerp(float from, float to, float step) { return (to - from) * step + from; }
    static float GetRate(float from, float to, float rate) { return Lerp(from, to, rate); }
    // Zero counts as positive, so the result is never 0.
    static int GetSign(float Num) { return Num >= 0 ? 1 : -1; }
    static float GetLerpRateWithMaxMin(float min, float max, float now);
    // Crossing of the infinite lines a1-a2 and b1-b2; (0, 0) for parallel or identical lines.
    static engine::Vec2 GetIntersection(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2);
    // Boxes that only touch do not overlap.
    static bool isCollsionWithRect(engine::Vec2 min1, engine::Vec2 max1, engine::Vec2 min2,
                                   engine::Vec2 max2);
    static bool isCollsionWithRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                                   float h2);
    static float GetMin(float a, float b) { return a < b ? a : b; }
    static float GetMax(float a, float b) { return a > b ? a : b; }
    static float GetMin(float a, float b, float c, float d) { return GetMin(GetMin(a, b), GetMin(c, d)); }
    static float GetMax(float a, float b, float c, float d) { return GetMax(GetMax(a, b), GetMax(c, d)); }
    static engine::Vec2 GetMinVec2(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 p4);
    static engine::Vec2 GetMaxVec2(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, engine::Vec2 p4);
    // The lowest `posNum` decimal digits, lowest first (highest first when IsFromHighPos).
    static std::vector<int> SpliteIntNum(int num, int posNum, bool IsFromHighPos);
};

}  // namespace game
