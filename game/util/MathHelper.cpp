/*
 * Small numeric helpers: vector sums, clamping, interpolation rates, line crossings, rectangle
 * overlap and decimal digits. The Vec2 versions apply the scalar helpers to x and y separately,
 * and the corner form of the rectangle test converts to position and size before calling the
 * other.
 */
#include "game/util/MathHelper.hpp"

#include <algorithm>
#include <utility>

namespace game {

using engine::Vec2;
using engine::Vec3;

// The sum goes out twice, through RetVec and as the return value. The operands are copies, so
// RetVec may also be one of them.
Vec3 MathHelper::Vec3Add(Vec3& RetVec, Vec3 addVec1, Vec3 addVec2) {
    RetVec = addVec1 + addVec2;
    return RetVec;
}

Vec3 MathHelper::Vec3Sub(Vec3& RetVec, Vec3 subVec1, Vec3 subVec2) {
    RetVec = subVec1 - subVec2;
    return RetVec;
}

bool MathHelper::IsInClipVec2(Vec2 n, Vec2 min, Vec2 max) {
    return IsInClip(n.x, min.x, max.x) && IsInClip(n.y, min.y, max.y);
}

Vec2 MathHelper::ClipVec2(Vec2 n, Vec2 min, Vec2 max) {
    return {Clip(n.x, min.x, max.x), Clip(n.y, min.y, max.y)};
}

void MathHelper::Swap(int& a, int& b) {
    std::swap(a, b);
}

// The ends are tested before the division, which keeps the rate within 0 to 1: for 2 to 6, a value
// of 3 gives 0.25 and 9 gives 1.
float MathHelper::GetLerpRateWithMaxMin(float min, float max, float now) {
    if (now > max) return 1;
    if (now < min) return 0;
    // min == max == now would divide by zero; the value has reached the top.
    if (max == min) return 1;
    return (now - min) / (max - min);
}

// Treats each pair of points as an endless line, not a segment. Parallel lines give (0, 0), which
// a caller cannot tell from a real crossing at the origin.
Vec2 MathHelper::GetIntersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
    const bool aVertical = a1.x == a2.x, bVertical = b1.x == b2.x;
    // The 0 for a vertical line only avoids dividing by zero; the branches below never use it as a
    // slope.
    const float k1 = aVertical ? 0.0f : (a2.y - a1.y) / (a2.x - a1.x);
    const float k2 = bVertical ? 0.0f : (b2.y - b1.y) / (b2.x - b1.x);
    if (aVertical && !bVertical) return {a1.x, b1.y - (b1.x - a1.x) * k2};
    if (bVertical && !aVertical) return {b1.x, a1.y - (a1.x - b1.x) * k1};
    if (!aVertical && !bVertical && k1 != k2) {
        // For (0, 0)-(2, 2) and (0, 2)-(2, 0) the slopes are 1 and -1, so x = 2 / 2 = 1 and y = 1.
        const float x = (b1.y + (a1.x * k1 - b1.x * k2 - a1.y)) / (k1 - k2);
        return {x, a1.y + (k1 * x - a1.x * k1)};
    }
    return {0, 0};
}

bool MathHelper::isCollsionWithRect(Vec2 min1, Vec2 max1, Vec2 min2, Vec2 max2) {
    const Vec2 s1 = max1 - min1, s2 = max2 - min2;
    return isCollsionWithRect(min1.x, min1.y, s1.x, s1.y, min2.x, min2.y, s2.x, s2.y);
}

bool MathHelper::isCollsionWithRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                                    float h2) {
    // Each test looks for a gap on one axis. Touching edges count as apart: spans 0 to 2 and 2 to
    // 4 return false.
    if (x1 >= x2 && x1 >= x2 + w2) return false;
    if (x1 <= x2 && x2 >= x1 + w1) return false;
    if (y1 >= y2 && y1 >= y2 + h2) return false;
    if (y1 <= y2 && y2 >= y1 + h1) return false;
    return true;
}

Vec2 MathHelper::GetMinVec2(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
    return {GetMin(p1.x, p2.x, p3.x, p4.x), GetMin(p1.y, p2.y, p3.y, p4.y)};
}

Vec2 MathHelper::GetMaxVec2(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
    return {GetMax(p1.x, p2.x, p3.x, p4.x), GetMax(p1.y, p2.y, p3.y, p4.y)};
}

// Digits come off lowest first: 205 with posNum 4 gives 5, 0, 2, 0, or 0, 2, 0, 5 when reversed.
// Places above posNum are dropped, and a negative num gives digits that are negative or 0.
std::vector<int> MathHelper::SpliteIntNum(int num, int posNum, bool IsFromHighPos) {
    std::vector<int> digits;
    for (int k = 0; k < posNum; ++k) {
        digits.push_back(num % 10);
        num /= 10;
    }
    if (IsFromHighPos) std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace game
