/*
 * Checks position shakes, scale tweens and easing curves by stepping frames of a sixtieth of a
 * second and reading the transform in between. A tween ends by running out, through Kill or with
 * its object, and its handle tells whether it still runs. Expected values come from the elapsed
 * share of the duration, so frame counts and durations must change together. The last test builds
 * its own engines, because the first tween has to start from inside a hook.
 */
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Ease.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
using TransformTweens = EngineTest;
}

TEST_F(TransformTweens, ShakeJuddersAroundItsPlaceWithinStrengthAndPutsItBack) {
    auto& o = GameObject::Create("level");
    o.transform().SetLocalPosition({1, 2, 13});
    auto h = Tweens::ShakePosition(o.transform(),
                                   {.duration = 1.2f, .strength = 1, .vibrato = 19, .randomness = 90});
    float farthest = 0;
    // 71 frames are about 1.183 s, one short of the end, so the loop sees the moving object but
    // not the frame that restores it.
    for (int i = 0; i < 71; ++i) {
        Frames(1);
        Vec3 p = o.transform().localPosition();
        EXPECT_FLOAT_EQ(p.z, 13);
        farthest = std::max(farthest, Vec2::Distance(p.xy(), {1, 2}));
    }
    EXPECT_GT(farthest, 0.3f);
    EXPECT_LE(farthest, 1.0f + 1e-4f);
    EXPECT_TRUE(h.IsActive());
    Frames(1);  // 72 frames = 1.2 s
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(o.transform().localPosition(), (Vec3{1, 2, 13}));
}

TEST_F(TransformTweens, ShakeFadesOutAndSnapsWhenAsked) {
    auto& a = GameObject::Create("a");
    Tweens::ShakePosition(a.transform(), {.duration = 1, .strength = 10, .vibrato = 10, .snapping = true});
    float early = 0, late = 0;
    // Frames 1 to 19 feed early and 20 to 59 feed late; frame 60 would end the one-second tween.
    for (int i = 1; i < 60; ++i) {
        Frames(1);
        Vec3 p = a.transform().localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        (i < 20 ? early : late) = std::max(i < 20 ? early : late, p.xy().Length());
    }
    EXPECT_GT(early, late);
}

TEST_F(TransformTweens, ScaleToReachesItsTargetAndKillCanStopOrComplete) {
    auto& o = GameObject::Create("label");
    int completed = 0;
    Tweens::ScaleTo(o.transform(), {2, 2, 2}, 0.5f, Ease::Linear, [&] { ++completed; });
    Frames(15);
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(o.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(o.transform()));

    Tweens::ScaleTo(o.transform(), {0, 0, 0}, 1, Ease::Linear);
    Frames(30);
    // A plain kill leaves the scale where it stands: halfway from 2 to 0 is 1, and 30 more frames
    // must not move it.
    EXPECT_EQ(Tweens::Kill(o.transform()), 1);
    Frames(30);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-4f);

    Tweens::ScaleTo(o.transform(), {3, 3, 3}, 1);
    Tweens::ShakePosition(o.transform(), {});
    // Completing jumps both tweens to their ends: the scale to 3, the shake back to where it
    // began.
    EXPECT_EQ(Tweens::Kill(o.transform(), true), 2);
    EXPECT_EQ(o.transform().localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(o.transform().localPosition(), (Vec3{}));
    EXPECT_EQ(Tweens::Kill(o.transform()), 0);
}

TEST_F(TransformTweens, TweenOfADestroyedObjectIsDropped) {
    auto& o = GameObject::Create("gone");
    auto h = Tweens::ScaleTo(o.transform(), {0, 0, 0}, 1);
    Destroy(&o);
    Frames(2);
    // The handle is asked, not o, which refers to a destroyed object by now.
    EXPECT_FALSE(h.IsActive());
}

TEST(Easing, EndsAreFixedAndCurvesHaveTheirShape) {
    // The cast relies on the names standing in enum order from 0.
    for (std::size_t i = 0; i < EaseNames().size(); ++i) {
        auto e = Ease(i);
        SCOPED_TRACE(EaseNames()[i]);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5f);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5f);
    }
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    EXPECT_EQ(Evaluate(Ease::Linear, 2), 1);         // clamped input
}

namespace {
struct Idle final : EngineSystem {};
// Starts the game's first tween from inside a system's hook, as a UI click or a contact callback does.
struct FirstTweenOnBeginFrame final : EngineSystem {
    Transform* target = nullptr;
    void BeginFrame() override {
        if (target) Tweens::ScaleTo(*target, {2, 2, 2}, 1);
        // Cleared so that later frames do not start the tween again.
        target = nullptr;
    }
};
}  // namespace

TEST(TweenSystemAdded, FromInsideASystemHookWithoutDisturbingTheFrame) {
    SetConsoleLogLevel(spdlog::level::off);
    // With some number of systems after it, adding the tween system moves the engine's list of
    // systems while that list is being walked, and the walk goes on to the ones after.
    for (int after = 0; after < 17; ++after) {
        Engine e;
        auto& o = GameObject::Create("label");
        e.AddSystem<FirstTweenOnBeginFrame>().target = &o.transform();
        for (int i = 0; i < after; ++i) e.AddSystem<Idle>();
        // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, so the scale grows from 1 to 1.75. A tween one
        // frame late would stand near 1.733, outside the tolerance.
        e.Run(30);
        EXPECT_NEAR(o.transform().localScale().x, 1.75f, 1e-3f) << after;  // OutQuad at half time
    }
}
