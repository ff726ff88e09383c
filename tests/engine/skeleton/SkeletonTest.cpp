#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"
#include "engine/skeleton/SkeletonFactory.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using namespace engine::skeleton;

namespace {

// tests/data/skeleton/rig_ske.json: "hero" has bones root, arm (x 10, turned 90 degrees) and hand
// (x 5 along the arm); slots body, hand, glow (additive), holder (child armature "spark"), skin
// (a mesh weighted to root and arm) and extra (on the atlas's second page). 10 frames a second.
class SkeletonTest : public EngineTest {
  protected:
    SkeletonTest() : previous_(Resources::Root()) { Resources::SetRoot(SHARDFALL_TEST_DATA "/skeleton"); }
    ~SkeletonTest() override { Resources::SetRoot(previous_); }

    std::unique_ptr<Armature> Hero(float scale = 1) {
        auto& f = SkeletonFactory::Instance();
        f.LoadSkeletonData("rig_ske.json", "", scale);
        f.LoadTextureAtlas("rig_tex.json");
        return f.BuildArmature("hero");
    }
    static Vec2 Global(const Armature& a, const char* bone) {
        const Bone* b = a.GetBone(bone);
        return {b->globalX(), b->globalY()};
    }

    std::filesystem::path previous_;
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(SkeletonTest, BoneWorldTransformsFollowTheHierarchy) {
    auto hero = Hero();
    ASSERT_TRUE(hero);
    // Setup: the arm turned 90 degrees (y down) carries the hand 5 along it, so 5 down.
    ExpectNear(Global(*hero, "arm"), {10, 0}, "setup arm");
    ExpectNear(Global(*hero, "hand"), {10, 5}, "setup hand");

    hero->animation().Play("reach");  // the arm moves 20 along the root's x
    ExpectNear(Global(*hero, "arm"), {30, 0}, "reach arm");
    ExpectNear(Global(*hero, "hand"), {30, 5}, "reach hand");

    // Half way through "curve": the arm has turned back 45 degrees (linear) and the hand has moved
    // 80 * 0.5^3 = 10 further along it (a Bezier whose y is s^3), so 15 along a 45 degree arm.
    hero->animation().Play("curve");
    hero->AdvanceTime(0.5f);
    const float r = 15 * std::sqrt(0.5f);
    ExpectNear(Global(*hero, "hand"), {10 + r, r}, "curve hand");
    const Slot* hand = hero->GetSlot("hand");
    EXPECT_NEAR(hand->globalX(), 10 + r, 1e-3);
}

TEST(TweenTest, SamplesAtKnownTimes) {
    struct Case {
        Tween tween;
        float t, want;
    };
    const Case cases[] = {
        {{Tween::Kind::None}, 0.7f, 0},
        {{Tween::Kind::Linear}, 0.25f, 0.25f},
        {{Tween::Kind::Ease, 1}, 0.5f, 0.75f},   // ease out
        {{Tween::Kind::Ease, -1}, 0.5f, 0.25f},  // ease in
        {{Tween::Kind::Curve, 0, 1 / 3.0f, 0, 2 / 3.0f, 0}, 0.5f, 0.125f},
        {{Tween::Kind::Curve, 0, 0.5f, 0, 0.5f, 1}, 0.5f, 0.5f},
        {{Tween::Kind::Curve, 0, 0.5f, 0, 0.5f, 1}, 1.0f, 1.0f},
        {{Tween::Kind::Linear}, 1.5f, 1.0f},  // clamped
    };
    for (const auto& c : cases) EXPECT_NEAR(c.tween.Sample(c.t), c.want, 1e-4) << "t " << c.t;
}

TEST_F(SkeletonTest, CrossFadeWeightsMoveOverTheFadeTime) {
    auto hero = Hero();
    auto& anim = hero->animation();
    anim.Play("idle");  // root x +100
    hero->AdvanceTime(0.1f);
    AnimationState* wave = anim.FadeIn("wave", 0.4f);  // root x -100
    ASSERT_TRUE(wave);
    struct Step {
        float advance, idle, wave, rootX;
    };
    const Step steps[] = {
        {0, 1, 0, 100}, {0.1f, 0.75f, 0.25f, 50}, {0.1f, 0.5f, 0.5f, 0}, {0.2f, -1, 1, -100}};
    for (const auto& s : steps) {
        hero->AdvanceTime(s.advance);
        AnimationState* idle = anim.GetState("idle");
        if (s.idle < 0) {
            EXPECT_EQ(idle, nullptr) << "a faded-out state is dropped";
        } else {
            ASSERT_TRUE(idle);
            EXPECT_NEAR(idle->weight(), s.idle, 1e-4);
        }
        EXPECT_NEAR(anim.GetState("wave")->weight(), s.wave, 1e-4);
        EXPECT_NEAR(Global(*hero, "root").x, s.rootX, 1e-2);
    }
}

TEST_F(SkeletonTest, LayersGroupsAndFadeOutModes) {
    auto hero = Hero();
    auto& anim = hero->animation();
    anim.Play("idle");
    anim.FadeIn("reach", 0, -1, 1);  // another layer: idle plays on
    ASSERT_TRUE(anim.GetState("idle"));
    ExpectNear(Global(*hero, "arm"), {130, 0}, "both layers");
    anim.FadeIn("wave", 0, -1, 0, "g");  // same layer, other group: idle plays on, they share the root
    ASSERT_TRUE(anim.GetState("idle"));
    EXPECT_NEAR(Global(*hero, "root").x, 0, 1e-3);
    anim.FadeIn("idle", 0, -1, 0, "", AnimationFadeOutMode::SameLayer);  // clears layer 0 only
    ASSERT_EQ(anim.states().size(), 2u);
    EXPECT_EQ(anim.states()[0]->name(), "reach");
    EXPECT_EQ(anim.states()[1]->name(), "idle");
    anim.Play("wave");  // a plain play stops everything else
    ASSERT_EQ(anim.states().size(), 1u);
    EXPECT_EQ(anim.Play("none"), nullptr);  // an unknown name starts nothing and stops nothing
    EXPECT_EQ(anim.states().size(), 1u);
    EXPECT_TRUE(log_.Contains("armature hero has no animation \"none\""));
}

// "wave": 1 s a loop, 3 loops, frame events "a" at 0.2 s and "b" at 0.5 s.
TEST_F(SkeletonTest, EventsFireOncePerLoopEvenWhenAFrameJumpsOverThem) {
    auto hero = Hero();
    std::vector<std::string> seen;
    hero->onEvent = [&](const EventObject& e) {
        seen.push_back(e.type == EventType::kFrameEvent ? e.name : e.type);
    };
    hero->animation().Play("wave");
    hero->AdvanceTime(2.6f);  // two whole loops and most of the third, in one step
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "a", "b", "loopComplete", "a", "b", "loopComplete",
                                              "a", "b"}));
    seen.clear();
    hero->AdvanceTime(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"loopComplete", "complete"}));
    seen.clear();
    hero->AdvanceTime(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(hero->animation().states()[0]->isCompleted());

    // Frame by frame the same: each event once a loop, one completion.
    hero->animation().Play("wave");
    for (int i = 0; i < 400; ++i) hero->AdvanceTime(1 / 60.0f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a"), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "b"), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "complete"), 1);

    // Play count 0 loops for ever.
    seen.clear();
    hero->animation().Play("wave", 0);
    hero->AdvanceTime(10.05f);  // ten whole loops
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a"), 10);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "loopComplete"), 10);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "complete"), 0);
}

TEST_F(SkeletonTest, MinusOnePlaysTheCountStoredInTheSharedData) {
    auto a = Hero(), b = Hero();
    int completes = 0;
    auto count = [&](const EventObject& e) { completes += e.type == EventType::kComplete; };
    a->onEvent = count;
    b->onEvent = count;
    a->animation().GetAnimationData("wave")->playTimes = 1;  // one record for both armatures
    a->animation().Play("wave");
    b->animation().Play("wave");
    a->AdvanceTime(1.01f);
    b->AdvanceTime(1.01f);
    EXPECT_EQ(completes, 2);
    a->animation().Play("wave", 2);  // an explicit count wins
    a->AdvanceTime(1.5f);
    EXPECT_EQ(completes, 2);
    a->AdvanceTime(0.6f);
    EXPECT_EQ(completes, 3);
}

TEST_F(SkeletonTest, SlotTimelinesAndDrawOrder) {
    auto hero = Hero();
    hero->animation().Play("order");
    hero->AdvanceTime(0.3f);
    const Slot* glow = hero->GetSlot("glow");
    EXPECT_EQ(glow->displayIndex, 0);
    EXPECT_NEAR(glow->color.a, 0.7f, 1e-4);
    EXPECT_EQ(hero->drawOrder().front()->name(), "body");
    hero->AdvanceTime(0.3f);
    EXPECT_EQ(glow->displayIndex, -1);
    std::vector<std::string> order;
    for (const Slot* s : hero->drawOrder()) order.push_back(s->name());
    EXPECT_EQ(order, (std::vector<std::string>{"hand", "glow", "body", "holder", "skin", "extra"}));
    hero->animation().Play("idle");  // a new play starts from the setup slots
    EXPECT_EQ(glow->displayIndex, 0);
    EXPECT_EQ(hero->drawOrder().front()->name(), "body");
}

TEST_F(SkeletonTest, BadDataGivesOneErrorNamingTheFileAndTheElement) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{", "f.json: /: "},
        {R"({"armature": []})", "f.json: /armature: no armatures"},
        {R"({"armature": [{"name": "a"}]})", "f.json: /armature/0: armature has no bones"},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}, {"name": "x", "parent": "q"}]}]})",
         "f.json: /armature/0/bone/1: no bone \"q\" before this one"},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r", "transform": {"x": "1"}}]}]})",
         "f.json: /armature/0/bone/0/transform/x: expected a number"},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}], "slot": [{"name": "s", "parent": "r"}],
             "skin": [{"slot": [{"name": "s", "display": [{"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0, 1, 1],
             "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]}]}]}]}]})",
         "f.json: /armature/0/skin/0/slot/0/display/0/triangles: index out of range"},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}],
             "animation": [{"name": "x", "duration": 2, "bone": [{"name": "q"}]}]}]})",
         "f.json: /armature/0/animation/0/bone/0: no bone \"q\""},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}], "animation": [{"name": "x", "playTimes": -2}]}]})",
         "f.json: /armature/0/animation/0: playTimes must be a whole number"},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}], "slot": [{"name": "s"}],
             "skin": [{"slot": [{"name": "s", "display": [{"type": "armature", "name": "a"}, {"type": "armature", "name": "z"}]}]}]}]})",
         "f.json: armature \"a\" slot \"s\": no armature \"z\""},
        {R"({"armature": [{"name": "a", "bone": [{"name": "r"}], "slot": [{"name": "s"}, {"name": "t"}],
             "animation": [{"name": "x", "zOrder": {"frame": [{"zOrder": [1, 1]}]}}]}]})",
         "f.json: /armature/0/animation/0/zOrder/frame/0/zOrder: offset moves a slot out of range"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseSkeletonData(c.json, "f.json", 1, error), nullptr) << c.json;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
    // An armature that shows itself in a slot builds a bounded depth, with one line, not for ever.
    std::string error;
    auto ring =
        ParseSkeletonData(R"({"armature": [{"name": "a", "bone": [{"name": "r"}], "slot": [{"name": "s"}],
        "skin": [{"slot": [{"name": "s", "display": [{"type": "armature", "name": "a"}]}]}]}]})",
                          "ring.json", 1, error);
    ASSERT_TRUE(ring) << error;
    Armature nested(ring, *ring->FindArmature("a"), "", nullptr);
    nested.AdvanceTime(0.1f);
    EXPECT_TRUE(log_.Contains("armature a: child armatures nest deeper than 8 at slot s"));

    // Through the factory: one line, read once.
    auto& f = SkeletonFactory::Instance();
    EXPECT_EQ(f.LoadSkeletonData("broken_ske.json"), nullptr);
    EXPECT_EQ(f.LoadSkeletonData("broken_ske.json"), nullptr);
    EXPECT_EQ(log_.Count("broken_ske.json: /armature/0/bone/1: no bone \"nope\""), 1u);
    EXPECT_EQ(f.LoadSkeletonData("missing_ske.json"), nullptr);
    EXPECT_EQ(f.BuildArmature("nobody"), nullptr);
    EXPECT_TRUE(log_.Contains("has an armature \"nobody\""));
}

TEST_F(SkeletonTest, FactoryCachesByNameAndClearEmptiesThem) {
    auto& f = SkeletonFactory::Instance();
    auto data = f.LoadSkeletonData("rig_ske.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(f.LoadSkeletonData("rig_ske.json"), data);
    EXPECT_EQ(f.GetSkeletonData("rig"), data);
    EXPECT_EQ(data->armatureNames, (std::vector<std::string>{"hero", "spark"}));
    auto atlas = f.LoadTextureAtlas("rig_tex.json");
    auto grown = f.LoadTextureAtlas("rig2_tex.json");  // named "rig" too: a second page
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->pages.size(), 2u);
    EXPECT_NE(grown->Find("extra")->page, grown->Find("body")->page);
    auto hero = f.BuildArmature("hero");
    f.Clear();
    EXPECT_EQ(f.GetSkeletonData("rig"), nullptr);
    EXPECT_EQ(f.GetTextureAtlas("rig"), nullptr);
    // What was built keeps its data and pictures.
    hero->animation().Play("reach");
    hero->AdvanceTime(0.1f);
    EXPECT_NEAR(Global(*hero, "arm").x, 0.3f, 1e-4);
    EXPECT_NE(f.LoadSkeletonData("rig_ske.json"), data);  // read again after Clear
}

TEST_F(SkeletonTest, DisplayDrawsOnePerAtlasPageAndBlendRun) {
    auto& obj = GameObject::Create("hero");
    obj.transform().SetPosition(Vec3{1, 2, 0});
    auto& d = obj.AddComponent<ArmatureDisplay>();
    d.skeletonData = "rig_ske.json";
    d.textureAtlas = "rig_tex.json";
    d.Awake();
    ASSERT_TRUE(d.armature());
    Frames(1);  // plays the default "idle": root 100 px to the right
    auto& rs = RenderSystem::Get();
    rs.Render();
    // body + hand (page 1), then glow + the child armature's glow (additive); skin and extra hidden.
    ASSERT_EQ(rs.frame().items().size(), 2u);
    const auto& first = rs.frame().items()[0];
    EXPECT_EQ(first.indexCount, 12u);
    const Vertex& v0 = rs.frame().vertices()[first.firstVertex];
    EXPECT_NEAR(v0.position.x, 1 + 1 - 0.04f, 1e-4);  // centred 8 px picture at the root, y up
    EXPECT_NEAR(v0.position.y, 2 + 0.04f, 1e-4);
    EXPECT_NEAR(v0.uv.x, 0, 1e-6);

    d.armature()->GetSlot("extra")->displayIndex = 0;  // the second atlas page
    SkeletonFactory::Instance().LoadTextureAtlas("rig2_tex.json");
    d.SetArmature(SkeletonFactory::Instance().BuildArmature("hero"));
    d.armature()->animation().Play("idle");
    d.armature()->GetSlot("extra")->displayIndex = 0;
    rs.Render();
    EXPECT_EQ(rs.frame().items().size(), 3u);

    d.flipX = true;  // mirrors x only
    Frames(1);
    rs.Render();
    EXPECT_NEAR(rs.frame().vertices()[rs.frame().items()[0].firstVertex].position.x, 1 - 1 + 0.04f, 1e-4);
}

TEST_F(SkeletonTest, WeightedMeshFollowsItsBones) {
    auto& obj = GameObject::Create("hero");
    auto& d = obj.AddComponent<ArmatureDisplay>();
    d.skeletonData = "rig_ske.json";
    d.textureAtlas = "rig_tex.json";
    d.animationName = "reach";
    d.Awake();
    Frames(1);
    for (const char* s : {"body", "hand", "glow", "holder"}) d.armature()->GetSlot(s)->displayIndex = -1;
    d.armature()->GetSlot("skin")->displayIndex = 0;
    auto& rs = RenderSystem::Get();
    rs.Render();
    ASSERT_EQ(rs.frame().items().size(), 1u);
    const auto* v = &rs.frame().vertices()[rs.frame().items()[0].firstVertex];
    // Vertices 0 and 1 ride the root (still), 2 and 3 the arm (moved 20 px along x).
    ExpectNear(v[0].position.xy(), {0, 0}, "v0");
    ExpectNear(v[1].position.xy(), {0.08f, 0}, "v1");
    ExpectNear(v[2].position.xy(), {0.28f, -0.08f}, "v2");
    ExpectNear(v[3].position.xy(), {0.2f, -0.08f}, "v3");
}

TEST_F(SkeletonTest, ChildArmaturesArePosedAndShownByTheirSlot) {
    auto hero = Hero();
    Slot* holder = hero->GetSlot("holder");
    Armature* spark = holder->childArmature();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->parentSlot(), holder);
    hero->AdvanceTime(0.25f);  // the child's own loop: a quarter turn
    EXPECT_NEAR(spark->GetBone("root")->pose.skY, 90, 1e-3);

    // An armature from elsewhere swapped in, then its owner goes: the slot is left empty.
    auto& obj = GameObject::Create("fx");
    auto* other = SkeletonFactory::Instance().BuildArmatureDisplay("spark", "", "", "", &obj);
    ASSERT_TRUE(other);
    holder->SetChildArmature(other->armature());
    EXPECT_EQ(holder->childArmature(), other->armature());
    EXPECT_EQ(other->armature()->parentSlot(), holder);
    EXPECT_EQ(spark->parentSlot(), nullptr);
    other->armature()->animation().Play("spin");
    hero->AdvanceTime(0.5f);  // the host poses it
    EXPECT_NEAR(other->armature()->GetBone("root")->pose.skY, 180, 1e-3);
    Frames(1);  // its own display neither advances nor draws it while it is in the slot
    EXPECT_NEAR(other->armature()->GetBone("root")->pose.skY, 180, 1e-3);
    Destroy(&obj);
    Frames(1);
    EXPECT_EQ(holder->childArmature(), nullptr);
    hero->AdvanceTime(0.1f);
}

TEST_F(SkeletonTest, ListenersAreKnownByTargetAndMethodAndMayDispose) {
    auto& obj = GameObject::Create("hero");
    auto& d = obj.AddComponent<ArmatureDisplay>();
    d.skeletonData = "rig_ske.json";
    d.textureAtlas = "rig_tex.json";
    d.animationName = "wave";
    d.playTimes = 1;
    d.Awake();
    int calls = 0;
    const int target = 0;
    d.AddEventListener(EventType::kComplete, &target, 1,
                       [&](const std::string&, const EventObject&) { ++calls; });
    d.AddEventListener(EventType::kComplete, &target, 1, [&](const std::string&, const EventObject&) {
        ++calls;
        d.Dispose(true);  // from inside the event
    });
    d.AddEventListener(EventType::kFrameEvent, &target, 2,
                       [&](const std::string&, const EventObject&) { ++calls; });
    d.RemoveEventListener(EventType::kFrameEvent, &target, 2);
    Ref<GameObject> ref(&obj);
    Frames(70);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
}

}  // namespace
