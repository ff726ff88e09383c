/*
 * Checks the geometry helpers: line crossings, box overlap, digit splitting, angles, four-way
 * directions, curves and stepping towards a target. Results that pass through float arithmetic are
 * compared within a tolerance. Angles are in degrees, with 0 pointing up and, unless a clockwise
 * result is asked for, growing counter-clockwise. Many cases sit on a limit, such as parallel
 * lines, touching boxes, half turns and zero distance, where a small change in a comparison would
 * alter the answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/util/AngleHelper.hpp"
#include "game/util/Bezier.hpp"
#include "game/util/BezierLine.hpp"
#include "game/util/DirRotation.hpp"
#include "game/util/MathHelper.hpp"
#include "game/util/MoveHelper.hpp"
#include "game/util/RotationHelper.hpp"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {
// The type of got picks the overload, which lets callers write want as a bare braced list.
void ExpectNear(Vec2 got, Vec2 want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}
void ExpectNear(Vec3 got, Vec3 want, float eps = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}
}  // namespace

TEST(MathHelper, LineIntersectionCoversVerticalAndParallelLines) {
    struct Case {
        Vec2 a1, a2, b1, b2, want;
    };
    // Points are two on line a, two on line b, then the crossing. Parallel lines give 0,0, which a
    // caller can't tell from a real crossing at the origin. The lines run on without end: in the
    // last case y = 0 meets the falling line through 5,5 and 6,4 at x = 10.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},  {{0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 0}},  // parallel
        {{1, -5}, {1, 5}, {0, 0}, {3, 3}, {1, 1}},                                            // a vertical
        {{0, 0}, {3, 3}, {1, -5}, {1, 5}, {1, 1}},                                            // b vertical
        {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 0}},                                             // both vertical
        {{0, 0}, {1, 0}, {5, 5}, {6, 4}, {10, 0}},  // crossing outside both segments
    };
    for (const auto& c : cases) ExpectNear(MathHelper::GetIntersection(c.a1, c.a2, c.b1, c.b2), c.want);
}

// The comparisons have to be strict: boxes sharing just an edge at x = 1 or y = 1 count as apart,
// in either argument order.
TEST(MathHelper, BoxesThatOnlyTouchDoNotOverlap) {
    EXPECT_FALSE(MathHelper::isCollsionWithRect(Vec2{0, 0}, Vec2{1, 1}, Vec2{1, 0}, Vec2{2, 1}));
    EXPECT_FALSE(MathHelper::isCollsionWithRect(Vec2{1, 0}, Vec2{2, 1}, Vec2{0, 0}, Vec2{1, 1}));
    EXPECT_FALSE(MathHelper::isCollsionWithRect(Vec2{0, 0}, Vec2{1, 1}, Vec2{0, 1}, Vec2{1, 2}));
    EXPECT_TRUE(MathHelper::isCollsionWithRect(Vec2{0, 0}, Vec2{1, 1}, Vec2{0.5f, 0.5f}, Vec2{1.5f, 1.5f}));
    EXPECT_TRUE(MathHelper::isCollsionWithRect(Vec2{0, 0}, Vec2{4, 4}, Vec2{1, 1}, Vec2{2, 2}));  // inside
    EXPECT_FALSE(MathHelper::isCollsionWithRect(0, 0, 1, 1, 3, 3, 1, 1));
}

TEST(MathHelper, DigitsAndRates) {
    // The second argument fixes how many digits come back, taken from the low end: 1234 with 3
    // loses its 1, and 7 with 3 is padded with zeros. The flag puts the highest digit first.
    EXPECT_EQ(MathHelper::SpliteIntNum(1234, 3, false), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(MathHelper::SpliteIntNum(1234, 3, true), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(MathHelper::SpliteIntNum(7, 3, true), (std::vector<int>{0, 0, 7}));
    // Digits of a negative number keep its sign, as the C++ remainder does.
    EXPECT_EQ(MathHelper::SpliteIntNum(-42, 2, false), (std::vector<int>{-2, -4}));

    EXPECT_FLOAT_EQ(MathHelper::GetLerpRateWithMaxMin(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(MathHelper::GetLerpRateWithMaxMin(10, 20, 5), 0);
    EXPECT_FLOAT_EQ(MathHelper::GetLerpRateWithMaxMin(10, 20, 25), 1);
    // With equal bounds the division would have no defined value, so the expected rate is a fixed
    // 1.
    EXPECT_FLOAT_EQ(MathHelper::GetLerpRateWithMaxMin(10, 10, 10), 1);  // no 0 / 0

    // Zero counts as positive, so the result is usable as a factor without wiping out the other
    // operand.
    EXPECT_EQ(MathHelper::GetSign(0), 1);
    EXPECT_EQ(MathHelper::GetSign(-0.1f), -1);
    EXPECT_TRUE(MathHelper::IsZero(0.000001f));
    // The limit lies above 0.000001 and no higher than 0.00001, which is already not zero.
    EXPECT_FALSE(MathHelper::IsZero(0.00001f));
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2, 4, 1.5f), 5);  // not clamped
    ExpectNear(MathHelper::ClipVec2({-3, 9}, {0, 0}, {5, 5}), {0, 5});
    Vec3 out;
    // The difference is both stored in the first argument and returned.
    EXPECT_EQ(MathHelper::Vec3Sub(out, {3, 2, 1}, {1, 1, 1}), (Vec3{2, 1, 0}));
    EXPECT_EQ(out, (Vec3{2, 1, 0}));
}

TEST(RotationHelper, DegreesFromUpInBothSenses) {
    struct Case {
        Vec2 dir;
        bool clockwise;
        float want;
    };
    // Right is 270 counter-clockwise but 90 clockwise. The length of the vector plays no part (3,3
    // gives 315), and a zero vector, which has no direction, gives 0.
    const Case cases[] = {
        {{1, 0}, false, 270}, {{1, 0}, true, 90}, {{-1, 0}, false, 90}, {{0, -1}, false, 180},
        {{0, 1}, false, 0},   {{0, 0}, false, 0}, {{-1, 1}, true, 315}, {{3, 3}, false, 315},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RotationHelper::getDegreeFromZero(c.dir, c.clockwise), c.want, 1e-3f)
            << c.dir.x << "," << c.dir.y << " clockwise " << c.clockwise;
    EXPECT_NEAR(RotationHelper::getFaceToRotation({0, 1}, {-1, 0}), 90, 1e-3f);
    ExpectNear(RotationHelper::RotateVec2({0, 1}, 90), {-1, 0});
}

TEST(RotationHelper, AnglesFoldIntoTheirRanges) {
    EXPECT_FLOAT_EQ(RotationHelper::getNearRotation(270), -90);
    // -200 plus one full turn is 160, the same heading by the shorter way.
    EXPECT_FLOAT_EQ(RotationHelper::getNearRotation(-200), 160);
    EXPECT_FLOAT_EQ(RotationHelper::getNearRotation(180), 180);
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleIn0_360(-30), 330);
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleIn0_360(720), 0);
    // More than one turn has to be added here: -750 + 3 x 360 = 330.
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleIn0_360(-750), 330);
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleInNPI_PI(190), -170);
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleInNPI_PI(180), 180);
    // The range excludes -180 and includes 180, so a half turn has a single form.
    EXPECT_FLOAT_EQ(AngleHelper::LimitAngleInNPI_PI(-180), 180);
}

TEST(DirRotation, ClockwiseOrderAndRotations) {
    EXPECT_EQ(DirRotation::GetNextDir(Dir4::up), Dir4::right);
    EXPECT_EQ(DirRotation::GetNextDir(Dir4::right), Dir4::down);
    EXPECT_EQ(DirRotation::GetNextDir(Dir4::down), Dir4::left);
    EXPECT_EQ(DirRotation::GetNextDir(Dir4::left), Dir4::up);
    // A value outside the four directions comes back unchanged instead of being mapped to one of
    // them.
    EXPECT_EQ(DirRotation::GetNextDir(static_cast<Dir4>(7)), static_cast<Dir4>(7));
    // Opposite directions are half a turn apart, and the sign depends on the pair: left to right
    // is -180, down to up is 180. A direction outside the enum gives 0.
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::left, Dir4::right), -180);
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(Dir4::down, Dir4::up), 180);
    EXPECT_FLOAT_EQ(DirRotation::GetRotation(static_cast<Dir4>(9), Dir4::left), 0);
}

TEST(Bezier, CurvesRunFromFirstToLastPoint) {
    const Bezier quad({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ExpectNear(quad.GetPoint(0), {0, 0, 0});
    ExpectNear(quad.GetPoint(0.5f), {1, 1, 0});
    ExpectNear(quad.GetPoint(1), {2, 0, 0});

    BezierLine line({0, 0, 0}, {0, 3, 0}, {0, 3, 0}, {6, 0, 0});
    ExpectNear(line.GetPointAtTime(0), {0, 0, 0});
    ExpectNear(line.GetPointAtTime(1), {6, 0, 0});
    // The second handle is an offset from the end point, so the control point is 6,3. At 0.5 the
    // weights are 1/8, 3/8, 3/8 and 1/8, giving x = 3/8 x 6 + 1/8 x 6 = 3 and y = 3/8 x 3 + 3/8 x
    // 3 = 2.25. Taken as an absolute point, the handle would give x = 0.75.
    ExpectNear(line.GetPointAtTime(0.5f), {3, 2.25f, 0});
    // Moving a point is picked up on the next evaluation.
    line.p3 = {6, 6, 0};
    ExpectNear(line.GetPointAtTime(1), {6, 6, 0});
}

TEST(MoveHelper, StepsTowardsTheTargetWithoutOvershooting) {
    // The target is 5 away. A step of 10 stops on it, and a step of 1 covers a fifth of the way,
    // to 0.6,0.8.
    ExpectNear(MoveHelper::GetNextPos(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 10), {3, 4, 0});
    ExpectNear(MoveHelper::GetNextPos(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 1), {0.6f, 0.8f, 0});
    // Start and target coincide, so there is no direction to normalise; the result must be the
    // same point and not NaN.
    ExpectNear(MoveHelper::GetNextPos(Vec2{1, 1}, Vec2{1, 1}, 0), {1, 1});  // already there
}
