#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/skeleton/SkeletonFactory.hpp"
#include "game/fx/SkeletonAni.hpp"
#include "game/fx/SkeletonAniHelper.hpp"
#include "game/fx/SkeletonAniPlayer.hpp"
#include "game/util/RandomHelper.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using engine::skeleton::ArmatureDisplay;
using game::SkeletonAni;

namespace {

// The rig of tests/data/skeleton: "hero" with idle (loops), wave (1 s, 3 loops, frame events "a"
// at 0.2 s and "b" at 0.5 s), order, curve and reach (1 s, once each).
class SkeletonAniTest : public EngineTest {
  protected:
    SkeletonAniTest() : previous_(Resources::Root()) { Resources::SetRoot(SHARDFALL_TEST_DATA "/skeleton"); }
    ~SkeletonAniTest() override { Resources::SetRoot(previous_); }

    SkeletonAni& Hero(const char* start = "idle") {
        auto& o = GameObject::Create("hero");
        auto& d = o.AddComponent<ArmatureDisplay>();
        d.skeletonData = "rig_ske.json";
        d.textureAtlas = "rig_tex.json";
        d.animationName = start;
        d.Awake();
        auto& ani = o.AddComponent<SkeletonAni>();
        Frames(1);
        return ani;
    }
    static std::string Playing(SkeletonAni& ani) { return ani.mArmature->animation()->lastAnimationName(); }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    std::filesystem::path previous_;
};

TEST_F(SkeletonAniTest, PlayOnceThenDefault) {
    auto& ani = Hero();
    ani.SetDefault("idle");
    ani.PlayOnceAndGotoDefault("reach");
    EXPECT_EQ(Playing(ani), "reach");
    EXPECT_EQ(ani.getAnimationData("reach")->playTimes, 1u);
    EXPECT_EQ(ani.OnComplite.size(), 1u);
    Seconds(1.1f);
    EXPECT_EQ(Playing(ani), "idle");
    EXPECT_TRUE(ani.OnComplite.empty());

    // The count written into the shared data stays: a later plain play of "wave" plays once.
    ani.PlayOnceAndGotoDefault("wave");
    Seconds(1.1f);
    EXPECT_EQ(Playing(ani), "idle");
    ani.Play("wave");
    Seconds(1.1f);
    EXPECT_TRUE(ani.mArmature->animation()->GetState("wave")->isCompleted());

    // An empty or unknown name does nothing at all.
    ani.PlayOnceAndGotoDefault("");
    ani.PlayOnceAndGotoDefault("nosuch");
    EXPECT_TRUE(ani.OnComplite.empty());
    EXPECT_EQ(Playing(ani), "wave");
}

TEST_F(SkeletonAniTest, TheChainIsEmptiedAfterEveryCompletion) {
    auto& ani = Hero();
    int defaults = 0;
    ani.mArmature->AddEventListener("start", &defaults, 0, [&](const std::string&, const auto& e) {
        defaults += e.animationName == "idle";
    });
    // Two one-shots before the first completes: the default starts twice, then the chain is empty.
    ani.PlayOnceAndGotoDefault("reach");
    ani.PlayOnceAndGotoDefault("curve");
    EXPECT_EQ(ani.OnComplite.size(), 2u);
    Seconds(1.1f);
    EXPECT_EQ(defaults, 1);  // the second play replaced the first before any frame
    EXPECT_EQ(ani.mArmature->animation()->states().size(), 1u);
    EXPECT_TRUE(ani.OnComplite.empty());

    // A callback that starts another one-shot loses that one's return to the default.
    ani.PlayOnceAndGotoDefault("reach");
    ani.AddCompliteCallBack([&] { ani.PlayOnceAndGotoDefault("curve"); });
    Seconds(1.1f);
    EXPECT_TRUE(ani.OnComplite.empty());
    Seconds(1.1f);
    EXPECT_EQ(Playing(ani), "curve");  // and it stays there
}

TEST_F(SkeletonAniTest, PlayOnceThenClearTearsTheArmatureDown) {
    auto& ani = Hero();
    Ref<GameObject> obj(&ani.gameObject());
    ani.PlayOnceAndClear("nosuch");  // starts nothing; its clear waits for the next completion
    Seconds(0.5f);
    EXPECT_TRUE(obj);
    ani.PlayOnceByIndexAndClear(99);  // out of range: nothing
    EXPECT_EQ(ani.OnComplite.size(), 1u);
    ani.PlayOnceAndGotoDefault("reach");
    Seconds(1.1f);
    EXPECT_FALSE(obj) << "the completion ran the waiting clear";
}

TEST_F(SkeletonAniTest, IndicesOutOfRangePlayNothing) {
    auto& ani = Hero();
    const auto& names = ani.mArmature->animation()->animationNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(ani.FindIndex("wave"), 1);
    EXPECT_EQ(ani.FindIndex("Wave"), -1);  // exact
    EXPECT_EQ(ani.FindName(1), "wave");
    for (int index : {-1, 5, 99}) {
        EXPECT_EQ(ani.FindName(index), "") << index;
        EXPECT_EQ(game::SkeletonAniHelper::GetAniNameByIndex(ani.mArmature.get(), index), "") << index;
        ani.PlayByIndex(index);
        SkeletonAni::PlayByIndex(ani.mArmature.get(), index);
        ani.PlayOnceByIndexAndGotoDefault(index);
        EXPECT_EQ(Playing(ani), "idle") << index;
    }
    EXPECT_TRUE(ani.OnComplite.empty());
    ani.SetDefault("nosuch");  // -1: the default play leaves the armature where it is
    EXPECT_EQ(ani.mDefaultPlayIndex, -1);
    ani.PlayByIndex(2);
    ani.PlayDefaultAni();
    EXPECT_EQ(Playing(ani), "order");

    // By index on an endless loop: the return to the default never comes by itself.
    ani.SetDefaultIndex(1);
    ani.PlayOnceByIndexAndGotoDefault(0);
    Seconds(3);
    EXPECT_EQ(Playing(ani), "idle");
    EXPECT_EQ(ani.OnComplite.size(), 1u);
}

TEST_F(SkeletonAniTest, FrameEventsByNameKeepTheFirstCallback) {
    auto& ani = Hero("wave");
    std::vector<std::string> heard;
    EXPECT_TRUE(ani.AddEventCallBack("a", [&](const auto& e) { heard.push_back("first " + e.name); }));
    EXPECT_FALSE(ani.AddEventCallBack("a", [&](const auto&) { heard.push_back("second"); }));
    EXPECT_TRUE(log_.Contains("a callback for the frame event \"a\" is already registered"));
    Seconds(0.6f);  // "a" and "b" pass; "b" has no entry
    EXPECT_EQ(heard, (std::vector<std::string>{"first a"}));
}

TEST_F(SkeletonAniTest, ShaderSwapSparesTheChosenChildAndGoesBack) {
    auto& ani = Hero();
    Resources::SetRoot(previous_);  // the game's shaders
    Shader::ClearCache();
    auto child = [&](const char* name) -> MeshRenderer& {
        auto& o = GameObject::Create(name, &ani.transform());
        return o.AddComponent<MeshRenderer>();
    };
    MeshRenderer& a = child("a");
    MeshRenderer& b = child("b");
    auto& deep = GameObject::Create("deep", &a.transform()).AddComponent<MeshRenderer>();
    ani.SetShaderNotoChangedChild(&b.gameObject());
    ani.SetShader("particle_additive");
    EXPECT_FALSE(ani.IsShaderDefualt);
    EXPECT_EQ(a.material().shaderName(), "particle_additive");
    EXPECT_EQ(b.sharedMaterial()->shaderName(), "mesh");
    EXPECT_EQ(deep.sharedMaterial()->shaderName(), "mesh") << "only direct children";
    EXPECT_EQ(ani.mArmature->material().shaderName(), "particle_additive");

    ani.BackToDefaultShader();  // no default recorded: nothing, still not default
    EXPECT_FALSE(ani.IsShaderDefualt);
    ani.defualtShader = "sprite";
    ani.BackToDefaultShaderWithDelay(0.5f);
    ani.BackToDefaultShaderWithDelay(0.5f);
    Seconds(0.3f);
    EXPECT_EQ(a.material().shaderName(), "particle_additive");
    Seconds(0.3f);
    EXPECT_TRUE(ani.IsShaderDefualt);
    EXPECT_EQ(a.material().shaderName(), "sprite");

    // Without an armature the swap still marks the shader as not the default.
    SkeletonAni bare;
    bare.defualtShader = "sprite";
    bare.SetShader("mesh");
    EXPECT_FALSE(bare.IsShaderDefualt);
    bare.BackToDefaultShader();
    EXPECT_TRUE(bare.IsShaderDefualt);
}

TEST_F(SkeletonAniTest, PlayerFollowsItsScheduleWithWaitsAndRates) {
    auto& ani = Hero();
    ani.SetDefault("idle");
    auto& player = ani.gameObject().AddComponent<game::SkeletonAniPlayer>();
    player.IsLoop = false;
    player.AniPlayCellList = {{0.5f, "reach", 1}, {0.2f, "curve", 0.5f}, {0.1f, "order", 0}};
    std::vector<std::pair<std::int64_t, std::string>> plays;
    ani.mArmature->AddEventListener("start", &plays, 0, [&](const std::string&, const auto& e) {
        if (e.animationName != "idle") plays.emplace_back(Time::frameCount(), e.animationName);
    });
    game::RandomHelper::QueueDrawsForTest({0.1f, 0.7f, 0.3f});  // reach: yes; curve: no, then yes
    Frames(1);
    const auto start = Time::frameCount();
    Seconds(1.5f);
    ASSERT_EQ(plays.size(), 2u);
    // 0.5 s of waits at 1/60 s: played in the 30th frame; curve's 0.2 s from there, plus one
    // frame for the refused draw.
    EXPECT_NEAR(double(plays[0].first - start), 29, 1);
    EXPECT_EQ(plays[0].second, "reach");
    EXPECT_NEAR(double(plays[1].first - plays[0].first), 13, 1);
    EXPECT_EQ(plays[1].second, "curve");
    EXPECT_EQ(player.CheckIndex, 2);  // rate 0 stalls for good
    EXPECT_TRUE(player.enabled());

    // Not looping: the player switches itself off in the frame its last cell plays.
    player.AniPlayCellList[2].playRate = 1;
    Frames(2);
    EXPECT_FALSE(player.enabled());
    EXPECT_EQ(player.CheckIndex, 3);
    EXPECT_EQ(Playing(ani), "order");
    Seconds(1.2f);
    EXPECT_EQ(Playing(ani), "idle") << "the last one-shot still returns to the default";
}

TEST_F(SkeletonAniTest, BonePositionsMirrorOnlyXWhenFlipped) {
    auto& ani = Hero();
    ani.transform().SetPosition(Vec3{1, 1, 0});
    ArmatureDisplay& d = *ani.mArmature;
    d.armature()->animation().Play("reach");
    const auto* hand = d.armature()->GetBone("hand");  // (30, 5) px, y down
    Vec2 p = game::SkeletonAniHelper::GetBonePos(d, *hand);
    EXPECT_NEAR(p.x, 1.3f, 1e-4);
    EXPECT_NEAR(p.y, 0.95f, 1e-4);
    d.armature()->flipX = true;
    p = game::SkeletonAniHelper::GetSlotPos(d, *d.armature()->GetSlot("hand"));
    EXPECT_NEAR(p.x, 0.7f, 1e-4);
    EXPECT_NEAR(p.y, 0.95f, 1e-4);
}

TEST_F(SkeletonAniTest, MadeFromFilesWithoutASceneSetup) {
    auto ani = SkeletonAni::CreateSkeletonAni("rig_ske.json", "rig_tex.json");
    ASSERT_TRUE(ani);
    ASSERT_TRUE(ani->mArmature);
    EXPECT_EQ(ani->mArmature->armature()->name(), "hero");
    EXPECT_EQ(ani->mArmature->transform().localPosition(), (Vec3{0, 0, 0}));
    int called = 0;
    ani->AddEventCallBack("a", [&](const auto&) { ++called; });  // no frame-event listener here
    ani->PlayOnceAndGotoDefault("wave");
    Seconds(1.1f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Playing(*ani), "idle");
    EXPECT_EQ(SkeletonAni::CreateSkeletonAni("missing_ske.json", "rig_tex.json"), nullptr);

    auto helper = game::SkeletonAniHelper::CreateSkeletonAni(ani->mArmature.get());
    helper->PlayOnceAndClear("reach");
    Ref<GameObject> obj(&ani->mArmature->gameObject());
    ani.reset();  // its listener goes with it
    Seconds(1.1f);
    EXPECT_FALSE(obj);
}

}  // namespace
