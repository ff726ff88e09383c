/*
 * Runs PathTween components frame by frame and checks where the object ends up: speed on straight
 * legs, loops, delay, curves, local paths, removal and killing. The movement tests build a mover
 * with MakePath, set its options before the first call to Frames and compare positions with
 * ExpectNear. The object's own position at the start is the first point of the path, so a single
 * waypoint at x = 10 gives a path of 10 units from the origin.
 */
#include "engine/tween/PathTween.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
class PathTweens : public EngineTest {
  protected:
    // The tween starts with the first frame and not here, so callers can still change its fields
    // or move the object.
    PathTween& MakePath(std::vector<Vec3> points, float duration) {
        auto& o = GameObject::Create("mover");
        auto& p = o.AddComponent<PathTween>();
        p.waypoints = std::move(points);
        p.duration = duration;
        return p;
    }
    // 60 frames a second: frames(t) lands exactly on t seconds of tween time.
    static int FramesFor(float seconds) { return int(std::lround(seconds * 60)); }
};

// The tolerance absorbs rounding that builds up over many float time steps.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(PathTweens, LinearPathMovesAtEvenSpeedThroughEveryWaypoint) {
    // Legs of 10 and 30 units: the first waypoint is reached a quarter of the way in.
    auto& p = MakePath({{10, 0, 0}, {10, 30, 0}}, 4);
    struct Case {
        float seconds;
        Vec3 at;
    };
    // 40 units in 4 seconds is 10 units a second. After 2.5 seconds the object has covered 25
    // units: 10 along the first leg and 15 up the second.
    const Case cases[] = {{0.5f, {5, 0, 0}}, {1, {10, 0, 0}}, {2.5f, {10, 15, 0}}, {4, {10, 30, 0}}};
    float done = 0;
    for (auto c : cases) {
        // Frames continues from the current time, so only the difference is run: from 0.5 to 1
        // second that is 30 frames.
        Frames(FramesFor(c.seconds - done));
        done = c.seconds;
        SCOPED_TRACE(c.seconds);
        ExpectNear(p.transform().position(), c.at);
    }
    EXPECT_TRUE(p.isComplete());
    EXPECT_FALSE(p.isPlaying());
    // A finished tween must leave the object where it is.
    Frames(10);
    ExpectNear(p.transform().position(), {10, 30, 0});
}

TEST_F(PathTweens, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        float seconds;
        Vec3 at;
        bool playing;
    };
    // With one-second cycles, 3.25 seconds of Yoyo is three full cycles and a quarter of the
    // fourth. That one runs back from 10, which gives 7.5.
    const Case cases[] = {
        {LoopType::Restart, 2, 1.5f, {5, 0, 0}, true},    // second cycle starts over from the start
        {LoopType::Restart, 2, 2.0f, {10, 0, 0}, false},  // ends on the last waypoint
        {LoopType::Yoyo, 2, 1.5f, {5, 0, 0}, true},       // coming back
        {LoopType::Yoyo, 2, 2.0f, {0, 0, 0}, false},      // ends where it started
        {LoopType::Yoyo, -1, 3.25f, {7.5f, 0, 0}, true},  // forever: fourth cycle, going back
        {LoopType::Restart, 0, 1.0f, {10, 0, 0}, false},  // 0 plays once
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.seconds);
        auto& p = MakePath({{10, 0, 0}}, 1);
        p.loopType = c.type;
        p.loops = c.loops;
        Frames(FramesFor(c.seconds));
        ExpectNear(p.transform().position(), c.at);
        EXPECT_EQ(p.isPlaying(), c.playing);
        Destroy(&p.gameObject());
        Frames(1);
    }
}

TEST_F(PathTweens, DelayWaitsOnceAndRestartSkipsItUnlessAsked) {
    auto& p = MakePath({{10, 0, 0}}, 1);
    p.delay = 1;
    p.loops = -1;
    // One second of waiting and half a second of movement give 5. Another full second then ends at
    // the same point of the next cycle.
    Frames(FramesFor(1.5f));
    ExpectNear(p.transform().position(), {5, 0, 0});
    Frames(FramesFor(1.0f));  // looping does not wait again
    ExpectNear(p.transform().position(), {5, 0, 0});

    p.Restart();
    // No frame has run since Restart, so the call itself puts the object back at the start.
    ExpectNear(p.transform().position(), {0, 0, 0});
    Frames(FramesFor(0.25f));
    ExpectNear(p.transform().position(), {2.5f, 0, 0});

    // With true the one-second delay applies again, so after half a second the object has not
    // moved.
    p.Restart(true);
    Frames(FramesFor(0.5f));
    ExpectNear(p.transform().position(), {0, 0, 0});
}

TEST_F(PathTweens, StartsFromWhereTheObjectStandsWhenItStarts) {
    auto& p = MakePath({{10, 0, 0}}, 1);
    p.transform().SetPosition(Vec3{0, 4, 0});  // moved after creation, before its first frame
    Frames(FramesFor(0.5f));
    // Halfway between (0, 4, 0) and (10, 0, 0). A start taken at creation would give y = 0.
    ExpectNear(p.transform().position(), {5, 2, 0});
    ASSERT_EQ(p.pathPoints().size(), 2u);
    ExpectNear(p.pathPoints()[0], {0, 4, 0});
}

TEST_F(PathTweens, CurvedPathPassesThroughItsWaypointsAndEndsOnTheLast) {
    auto& p = MakePath({{5, 5, 0}, {10, 0, 0}, {15, 5, 0}}, 1);
    p.pathType = PathType::CatmullRom;
    // The start point is taken on the first frame, so the path is only sampled after it.
    Frames(1);
    for (Vec3 w : p.waypoints) {
        float best = 1e9f;
        // The fraction at which the curve meets a waypoint is not known here, so the closest of
        // 1001 samples is used.
        for (int i = 0; i <= 1000; ++i) best = std::min(best, (p.PointAt(i / 1000.0f) - w).Length());
        EXPECT_LT(best, 0.05f) << w.x << "," << w.y;
    }
    // A curve bulges: the midpoint of the first leg is off the straight chord.
    Vec3 mid = p.PointAt(0.125f);
    // The first leg runs from (0, 0, 0) to (5, 5, 0). On its chord x equals y, so a difference
    // between them means the curve has left it.
    EXPECT_GT(std::abs(mid.x - mid.y), 0.1f);
    Frames(60);
    ExpectNear(p.transform().position(), {15, 5, 0});
}

TEST_F(PathTweens, LocalPathsMoveTheLocalPosition) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetPosition(Vec3{100, 0, 0});
    auto& p = MakePath({{0, 10, 0}}, 1);
    p.isLocal = true;
    p.transform().SetParent(&parent.transform(), false);
    Frames(60);
    ExpectNear(p.transform().localPosition(), {0, 10, 0});
    // The parent stands at x = 100, so treating the waypoint as a world position would end at x =
    // 0.
    ExpectNear(p.transform().position(), {100, 10, 0});
}

TEST_F(PathTweens, RemovedPathStopsMovingInTheSameFrame) {
    // A mover that takes over from the path (reads its waypoints, removes it, then places the
    // object itself) must not be overwritten by the path's last step.
    struct TakeOver : Component {
        bool done = false;
        void Update() override {
            // The path is gone after the first run, so a second one would find no component to
            // read.
            if (done) return;
            auto* path = GetComponent<PathTween>();
            // Here y is -1, which is off the path, so a late step by the tween would show in the
            // final position.
            transform().SetPosition(Vec3{path->waypoints.front().x, -1, 0});
            Destroy(path);
            done = true;
        }
    };
    auto& p = MakePath({{10, 0, 0}}, 1);
    auto& o = p.gameObject();
    o.AddComponent<TakeOver>();
    Frames(1);
    ExpectNear(o.transform().position(), {10, -1, 0});
    EXPECT_EQ(o.GetComponent<PathTween>(), nullptr);
}

TEST_F(PathTweens, KillStopsAndCanCompleteTheLastCycle) {
    auto& p = MakePath({{10, 0, 0}}, 1);
    int completed = 0;
    p.onComplete = [&] { ++completed; };
    Frames(FramesFor(0.5f));
    // Returns the number of tweens stopped. A plain kill leaves the object halfway and does not
    // call onComplete.
    EXPECT_EQ(Tweens::Kill(p.transform()), 1);
    Frames(10);
    ExpectNear(p.transform().position(), {5, 0, 0});
    EXPECT_EQ(completed, 0);

    // A killed tween can be started again.
    p.Restart();
    Frames(1);
    // With true the object jumps to the end of the path at once and onComplete runs, bringing the
    // count to exactly 1.
    EXPECT_EQ(Tweens::Kill(p.transform(), true), 1);
    ExpectNear(p.transform().position(), {10, 0, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(p.transform()));
}

TEST_F(PathTweens, RegisteredForTemplates) {
    // The component and its fields are looked up by string, so the compiler would not notice a
    // registered name that had changed.
    auto* info = ComponentRegistry::Instance().Find("PathTween");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"waypoints", "duration", "pathType", "loops", "loopType", "delay", "ease"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
}
