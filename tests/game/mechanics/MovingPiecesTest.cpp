// Movers, scalers and followers, frame by frame at the fixed 1/60 s.
#include <gtest/gtest.h>

#include <cmath>

#include "MechanicsFixture.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/mechanics/AutoLockDistance.hpp"
#include "game/mechanics/AutoMove.hpp"
#include "game/mechanics/AutoScale.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace game;

// Counts frames until a mover arrives, or samples its position after each frame, so durations can
// be checked without looking inside the mover.
class MovingPiecesTest : public MechanicsTest {
  protected:
    // Positions after each of the next n frames.
    static std::vector<Vec2> Track(MovingPiecesTest& t, GameObject& o, int n) {
        std::vector<Vec2> out;
        for (int k = 0; k < n; ++k) {
            t.Frames(1);
            out.push_back(o.transform().localPosition().xy());
        }
        return out;
    }
    // Frames until the object first stands on `p`, or -1.
    int FramesUntilAt(GameObject& o, Vec2 p, int limit) {
        // Counting starts at 1 because a frame runs before the first look; an object already on
        // the point is not reported as 0.
        for (int k = 1; k <= limit; ++k) {
            Frames(1);
            if ((o.transform().localPosition().xy() - p).Length() < 1e-4f) return k;
        }
        return -1;
    }
};

TEST_F(MovingPiecesTest, FiniteLoopsPauseAtEachWaypointAndStopOnTheLast) {
    GameObject& o = At("mover", {0, 0});
    auto& m = o.AddComponent<AutoMove>();
    m.posList = {{1, 0}, {1, 1}};
    m.oneMoveDruation = 0.5f;
    m.oneMoveWaiteTime = 0.5f;
    // Two rounds over two waypoints make the four arrivals listed in want.
    m.Loop = 2;
    // Legs of 30 frames with pauses of 30 between them: wp0, wp1, wp0, wp1.
    std::vector<int> arrivals;
    Vec2 want[] = {{1, 0}, {1, 1}, {1, 0}, {1, 1}};
    int total = 0;
    for (Vec2 p : want) {
        const int k = FramesUntilAt(o, p, 200);
        ASSERT_GT(k, 0);
        total += k;
        arrivals.push_back(total);
        Frames(1);  // leave the waypoint before looking for the next
        // The extra frame is added to the total too, so arrivals stay absolute frame numbers and
        // neighbours differ by 30 of moving plus 30 of pause.
        ++total;
    }
    for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 60, 2) << i;
    EXPECT_FALSE(m.enabled());
    // Loop is used up as the rounds finish, so it cannot be read afterwards as the configured
    // number.
    EXPECT_EQ(m.Loop, 0);
    Frames(60);
    EXPECT_EQ(o.transform().localPosition().xy(), (Vec2{1, 1})) << "stopped on the last waypoint";
}

TEST_F(MovingPiecesTest, EndlessClosedPathReturnsHomeRestsAndGoesAgain) {
    GameObject& o = At("mover", {2, 0});
    auto& m = o.AddComponent<AutoMove>();
    m.posList = {{3, 0}};
    m.isClosePath = true;
    m.enddelayTime = 1;
    // The first frame turns the closed path into a plain list: the start {2, 0} is appended and
    // the flag cleared, so it is not appended twice.
    Frames(1);
    EXPECT_EQ(m.posList.size(), 2u) << "the start is the last waypoint";
    EXPECT_FALSE(m.isClosePath);
    const int home = FramesUntilAt(o, {2, 0}, 200);
    // Out and back take 60 frames each; one of the 120 has already run.
    EXPECT_NEAR(home, 119, 2);
    // Rests about a second at home, then leaves again.
    const auto rest = Track(*this, o, 58);
    for (Vec2 p : rest) EXPECT_EQ(p, (Vec2{2, 0}));
    const int out = FramesUntilAt(o, {3, 0}, 200);
    // 58 of the 60 frames of rest are gone, which leaves 2 and then a leg of 60.
    EXPECT_NEAR(out, 62, 3);
    EXPECT_TRUE(m.enabled());
}

TEST_F(MovingPiecesTest, LockYMovesOnlyAlongX) {
    GameObject& o = At("mover", {0, 1});
    auto& m = o.AddComponent<AutoMove>();
    m.posList = {{2, 5}, {-2, -5}};
    m.LockY = true;
    for (Vec2 p : Track(*this, o, 150)) EXPECT_FLOAT_EQ(p.y, 1);
    // The lock rewrites the waypoints themselves: the y of {2, 5} becomes the start height 1.
    EXPECT_EQ(m.posList[0], (Vec2{2, 1}));
}

TEST_F(MovingPiecesTest, FlyModeTakesTimeInProportionToDistance) {
    GameObject& o = At("fly", {0, 0});
    auto& m = o.AddComponent<AutoMove>();
    m.IsFireFlyMove = true;
    m.posList = {{2.6f, 0}, {2.6f, 5.2f}};  // 2.6 then 5.2 units: 0.5 s then 1 s at 5.2 per second
    m.Loop = 1;
    const int first = FramesUntilAt(o, {2.6f, 0}, 200);
    const int second = FramesUntilAt(o, {2.6f, 5.2f}, 200);
    EXPECT_NEAR(first, 30, 1);
    EXPECT_NEAR(second, 60, 1);
}

TEST_F(MovingPiecesTest, WaypointRotationIsInterpolatedNumerically) {
    GameObject& o = At("turner", {0, 0});
    // From 350 to 10 the plain numbers fall by 340 degrees, through 180, instead of turning 20
    // degrees across zero.
    o.transform().SetLocalRotation(350);
    auto& m = o.AddComponent<AutoMove>();
    m.posList = {{1, 0}};
    m.IshaveRotation = true;
    m.rotationList = {10};
    m.Loop = 1;
    Frames(31);
    // Half of 340 is 170, and 350 - 170 = 180. One frame turns almost 6 degrees, hence the
    // tolerance.
    EXPECT_NEAR(o.transform().localRotation(), 180, 6) << "half way the long way round";
    Frames(40);
    EXPECT_NEAR(o.transform().localRotation(), 10, 1e-3f);
}

TEST_F(MovingPiecesTest, UsesTheAuthoredPathAsWorldWaypointsAndRemovesIt) {
    GameObject& parent = At("parent", {10, 0});
    GameObject& o = At("mover", {10, 0}, &parent);
    auto& path = o.AddComponent<engine::PathTween>();
    // World coordinates: the parent stands at 10, so a waypoint of 12 read as local would end at
    // 22.
    path.waypoints = {{12, 0, 0}};
    // The tween must not move the object itself; it only supplies the waypoints.
    path.autoPlay = false;
    auto& m = o.AddComponent<AutoMove>();
    m.IsUseDoPath = true;
    m.Loop = 1;
    Frames(70);
    EXPECT_EQ(o.GetComponent<engine::PathTween>(), nullptr);
    EXPECT_NEAR(o.transform().position().x, 12, 1e-4f);
}

TEST_F(MovingPiecesTest, ScaleRestartCycleAndCuttability) {
    GameObject& o = Square("grower", {0, 0}, 1);
    auto& a = o.AddComponent<AutoScale>();
    a.minScale = 0.5f;
    a.maxScale = 1.5f;
    a.time = 2;
    a.endState = AutoScaleEndState::Restart;
    a.EndWaitTime = 1;
    // Starts by itself; the next test shows the default, which waits to be enabled.
    a.isTriggerStart = false;
    auto* slicer = o.GetComponent<engine::slicing::Slicer2D>();
    Frames(1);
    EXPECT_FALSE(slicer->enabled()) << "not cuttable while it scales";
    Frames(59);  // one second in: half way
    // 60 of 120 frames: 0.5 + 0.5 * (1.5 - 0.5) = 1.0.
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.02f);
    EXPECT_EQ(o.transform().localScale().z, 0);
    Frames(61);  // past two seconds: grown, cuttable, back to the start size
    EXPECT_TRUE(slicer->enabled());
    // Frame 121 is just past the two seconds, so the scale has jumped back to the minimum and the
    // wait has begun.
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.5f);
    Frames(50);  // the wait of one second
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.5f);
    // Frame 241 is about one second into the second growth, well above 0.6.
    Frames(70);  // growing again, and still cuttable
    EXPECT_GT(o.transform().localScale().x, 0.6f);
    EXPECT_TRUE(slicer->enabled());
}

TEST_F(MovingPiecesTest, ScaleWaitsForASwitchAndStopsAfterOneChange) {
    GameObject& o = At("shrinker", {0, 0});
    auto& a = o.AddComponent<AutoScale>();
    a.mode = AutoScaleMode::MaxToMin;
    a.minScale = 1;
    a.maxScale = 2;
    a.time = 0.5f;
    Frames(10);
    // Without the trigger it takes the start size, here the maximum 2, and switches itself off.
    // Enabling it later is the signal to run.
    EXPECT_FALSE(a.enabled());
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 2);
    a.SetEnabled(true);
    Frames(40);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1);
    EXPECT_FALSE(a.enabled());
}

TEST_F(MovingPiecesTest, LockDistanceTrailsTheTargetAfterOneFrame) {
    GameObject& target = At("target", {0, 0});
    GameObject& o = At("follower", {5, 5});
    auto& f = o.AddComponent<AutoLockDistance>();
    f.target = &target;
    Frames(1);
    EXPECT_EQ(o.transform().position().xy(), (Vec2{0, 0})) << "starts on the target";
    target.transform().SetPosition(Vec2{3, 0});
    Frames(1);
    // The follower stays one unit behind on the line to the target: 3 - 1 = 2.
    EXPECT_NEAR(o.transform().position().x, 2, 1e-5f);
    EXPECT_NEAR(o.transform().position().y, 0, 1e-5f);
    engine::Destroy(&target);
    Frames(2);
    EXPECT_EQ(o.GetComponent<AutoLockDistance>(), nullptr) << "removes itself without a target";
}

}  // namespace
