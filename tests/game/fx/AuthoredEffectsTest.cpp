// The committed effects of tools/gen-animations.py as the game uses them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"
#include "game/fx/SkeletonAni.hpp"
#include "game/fx/SkeletonEffectAddToSlot.hpp"
#include "game/gameplay/Cannon.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using engine::skeleton::ArmatureDisplay;

namespace {

using AuthoredEffectsTest = EngineTest;

// Each effect has to last until just before its length and be gone just after it. ShootEffect,
// with 20 frames, must exist after 18 and be gone after 22.
TEST_F(AuthoredEffectsTest, OneShotEffectsPlayOnceAndRemoveThemselves) {
    struct Case {
        const char* path;
        int frames;  // the animation's length at 60 frames a second
    };
    const Case cases[] = {
        {"DbAni/TX/ShootEffect", 20}, {"DbAni/TX/HitEffect", 25}, {"DbAni/TX/ClearEffect", 60}};
    for (const auto& c : cases) {
        GameObject* o = Templates::Instantiate(c.path);
        ASSERT_TRUE(o) << c.path;
        // The effect destroys itself, so a plain pointer would dangle; the Ref turns false
        // instead.
        Ref<GameObject> ref(o);
        Frames(c.frames - 2);
        EXPECT_TRUE(ref) << c.path << " ended early";
        Frames(4);
        EXPECT_FALSE(ref) << c.path << " stayed";
    }
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

TEST_F(AuthoredEffectsTest, TheCannonsBurstPlaysTheShotFlashAtTheMuzzle) {
    auto& cannon = GameObject::Create("cannon");
    auto& body = GameObject::Create("body", &cannon.transform());
    GameObject::Create("barrel", &body.transform());
    auto& muzzle = GameObject::Create("muzzle", &body.transform());
    muzzle.transform().SetLocalPosition({0.8f, 0, 0});
    auto& c = cannon.AddComponent<game::Cannon>();
    Frames(1);
    c.PlayRed();
    // Barrel and muzzle are the first two children of body, so the flash is the third, at index 2.
    ASSERT_EQ(body.transform().childCount(), 3);
    GameObject& fx = body.transform().GetChild(2)->gameObject();
    EXPECT_EQ(fx.transform().localPosition(), muzzle.transform().localPosition());
    ASSERT_TRUE(fx.GetComponent<ArmatureDisplay>());
    EXPECT_EQ(fx.GetComponent<ArmatureDisplay>()->armature()->name(), "ShootEffect");
    // Longer than the 20 frames of ShootEffect, so the flash has removed itself and only barrel
    // and muzzle remain.
    Frames(25);
    EXPECT_EQ(body.transform().childCount(), 2);
}

TEST_F(AuthoredEffectsTest, RewardPopsWithItsBurstThenLoops) {
    GameObject* o = Templates::Instantiate("DbAni/TX/RewardEffect");
    ASSERT_TRUE(o);
    auto* add = o->GetComponent<game::SkeletonEffectAddToSlot>();
    ASSERT_TRUE(add);
    auto* display = o->GetComponent<ArmatureDisplay>();
    // 0.25 s is 15 frames at 60 a second, so 20 frames are safely past it, and the burst has been
    // put in its slot.
    Frames(20);  // past "pop" (0.25 s)
    EXPECT_TRUE(add->EffectList[0].ObjectAdded);
    auto* slot = display->armature()->GetSlot("burst");
    ASSERT_TRUE(slot->childArmature());
    EXPECT_EQ(slot->childArmature()->name(), "HitEffect");
    EXPECT_TRUE(display->armature()->GetSlot("sparkles")->childArmature());
    // Unlike the one-shot effects this one stays alive after its animation, so display can still
    // be used here.
    Frames(40);  // "play" is over: back to the looping default
    EXPECT_EQ(display->animation()->lastAnimationName(), "loop");
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

TEST_F(AuthoredEffectsTest, SplashLogoShowsThenIdles) {
    GameObject* o = Templates::Instantiate("DbAni/Logo/SplashLogo");
    ASSERT_TRUE(o);
    auto* display = o->GetComponent<ArmatureDisplay>();
    Frames(2);
    EXPECT_EQ(display->animation()->lastAnimationName(), "show");
    // Long enough for "show" to end. "idle" must then still be playing, not merely be the last
    // animation started.
    Frames(80);
    EXPECT_EQ(display->animation()->lastAnimationName(), "idle");
    EXPECT_TRUE(display->animation()->isPlaying());
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

}  // namespace
