/*
 * Runs effects that follow a skeleton animation's frame events, on a rig loaded from the test data
 * folder. A start event puts an effect's armature into a slot of the host, and the end event swaps
 * in a placeholder. The component registers its records in its first frame, so their fields must
 * be filled in before that. Some cases bypass the events and call a record's handlers directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"
#include "game/fx/SkeletonAni.hpp"
#include "game/fx/SkeletonEffect.hpp"
#include "game/fx/SkeletonEffectAddToSlot.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using engine::skeleton::ArmatureDisplay;

namespace {

// The host "hero" plays "wave" (1 s a loop, 3 loops): frame event "a" at 0.2 s puts the effect
// into its slot "holder", "b" at 0.5 s takes it out. Templates under tests/data/skeleton/fx.
class SkeletonEffectTest : public EngineTest {
  protected:
    // The old root is saved in the initialiser, before the body replaces it, so the destructor can
    // put it back for the tests that follow.
    SkeletonEffectTest() : previous_(Resources::Root()) {
        Resources::SetRoot(SHARDFALL_TEST_DATA "/skeleton");
    }
    ~SkeletonEffectTest() override { Resources::SetRoot(previous_); }

    ArmatureDisplay& Display(GameObject& o, const char* armature, const char* animation, int playTimes = -1) {
        auto& d = o.AddComponent<ArmatureDisplay>();
        d.skeletonData = "rig_ske.json";
        d.textureAtlas = "rig_tex.json";
        d.armatureName = armature;
        d.animationName = animation;
        d.playTimes = playTimes;
        // Called by hand once the fields are filled, so the armature exists on return; the first
        // test fetches its slot before a frame has run.
        d.Awake();
        return d;
    }
    game::SkeletonEffectAddToSlot& Host(std::vector<game::SkeletonEffectData> effects,
                                        std::string kong = "fx/Kong") {
        auto& o = GameObject::Create("host");
        Display(o, "hero", "wave");
        o.AddComponent<game::SkeletonAni>();
        auto& add = o.AddComponent<game::SkeletonEffectAddToSlot>();
        add.EffectList = std::move(effects);
        add.kong = std::move(kong);
        return add;
    }
    static engine::skeleton::Slot& Holder(game::SkeletonEffectAddToSlot& add) {
        return *add.GetComponent<ArmatureDisplay>()->armature()->GetSlot("holder");
    }
    // Looks at the object and then its first child, no deeper. A dead Ref, no children, or a first
    // child without an armature display gives null.
    static ArmatureDisplay* PartOf(const Ref<GameObject>& o) {
        if (!o) return nullptr;
        if (auto* d = o->GetComponent<ArmatureDisplay>()) return d;
        return o->children().empty() ? nullptr : o->children()[0]->GetComponent<ArmatureDisplay>();
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    std::filesystem::path previous_;
};

// Does not bind a host: a record used outside a host's EffectList needs SetSkeletonAnimation
// before its handlers are called.
game::SkeletonEffectData Record(std::string effect, std::string start = "a", std::string end = "b") {
    game::SkeletonEffectData e;
    e.EffectTemplate = std::move(effect);
    e.SlotName = "holder";
    e.StartEvent = std::move(start);
    e.EndEvent = std::move(end);
    return e;
}

TEST_F(SkeletonEffectTest, SlotEffectsGoInAndOutOnTheirFrameEvents) {
    auto& add = Host({Record("fx/Effect")});
    auto& rec = add.EffectList[0];
    auto& slot = Holder(add);
    struct Step {
        float at;
        const char* shows;  // "effect", "kong" or "own" (the slot's own child armature)
    };
    // One loop lasts 1 s, so the events at 0.2 s and 0.5 s come again at 1.2 s and 1.5 s, and 1.3
    // s shows the effect once more.
    const Step steps[] = {{0.1f, "own"}, {0.3f, "effect"}, {0.6f, "kong"}, {1.3f, "effect"}, {1.6f, "kong"}};
    float now = 0;
    for (const auto& s : steps) {
        Seconds(s.at - now);
        now = s.at;
        // Armatures are compared by address, and one that matches neither object counts as "own".
        // PartOf is tested first because its result is then dereferenced.
        const std::string shows =
            slot.childArmature() == nullptr ? "none"
            : PartOf(rec.ObjectAdded) && slot.childArmature() == PartOf(rec.ObjectAdded)->armature()
                ? "effect"
            : PartOf(rec.ObjectKong) && slot.childArmature() == PartOf(rec.ObjectKong)->armature() ? "kong"
                                                                                                   : "own";
        EXPECT_EQ(shows, s.shows) << "at " << s.at;
        // At most one effect and one placeholder object per record.
        int effects = 0, kongs = 0;
        // Objects already marked for removal may still be in the list, so they are left out.
        for (const auto& root : engine::Engine::Get().activeScene().roots()) {
            effects += root->name() == "Effect" && !root->IsDestroyPending();
            kongs += root->name() == "Kong" && !root->IsDestroyPending();
        }
        EXPECT_LE(effects, 1) << "at " << s.at;
        EXPECT_LE(kongs, 1) << "at " << s.at;
    }
    // Two end events in a row: the second does nothing.
    const Ref<GameObject> kong = rec.ObjectKong;
    // By 1.6 s the second loop's "b" has already run, so this is the repeated end event; a new
    // placeholder would change the Ref.
    rec.OnDeleteEffect({});
    EXPECT_EQ(rec.ObjectKong, kong);
}

TEST_F(SkeletonEffectTest, RegistrationFailuresAndMissingParts) {
    // The second record reuses "a": its registration fails and the rest is skipped.
    auto& add = Host({Record("fx/Effect"), Record("fx/Effect", "a", "x"), Record("fx/Effect", "y", "z")});
    Frames(1);
    EXPECT_TRUE(log_.Contains("the frame event \"a\" is already registered"));
    auto& host = *add.GetComponent<game::SkeletonAni>();
    EXPECT_EQ(host.aniEvent.count("a"), 1u);
    // "x" is absent because its record's start event failed first. "y" is free, yet its record
    // comes after the failure and is not reached.
    EXPECT_EQ(host.aniEvent.count("x"), 0u);
    EXPECT_EQ(host.aniEvent.count("y"), 0u);

    // A template with no armature, and a slot the host lacks: the object is made, the slot untouched.
    game::SkeletonEffectData bare = Record("fx/Bare");
    bare.SetSkeletonAnimation(&host);
    bare.OnAddEffect({});
    EXPECT_FALSE(bare.ObjectAdded);
    EXPECT_TRUE(GameObject::Find("Bare"));
    game::SkeletonEffectData lost = Record("fx/Effect");
    lost.SlotName = "nowhere";
    lost.SetSkeletonAnimation(&host);
    engine::skeleton::Armature* before = Holder(add).childArmature();
    lost.OnAddEffect({});
    EXPECT_FALSE(lost.ObjectAdded);
    EXPECT_EQ(Holder(add).childArmature(), before);

    // No host wrapper, or nothing to do: the component removes itself.
    auto& lone = GameObject::Create("lone");
    Ref<game::SkeletonEffectAddToSlot> a(&lone.AddComponent<game::SkeletonEffectAddToSlot>());
    auto& empty = Host({});
    Ref<game::SkeletonEffectAddToSlot> b(&empty);
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(SkeletonEffectTest, AnEffectRemovesItsObjectWhenItCompletes) {
    auto& o = GameObject::Create("fx");
    Display(o, "hero", "reach", 1);
    o.AddComponent<game::SkeletonEffect>();
    Ref<GameObject> ref(&o);
    bool completed = false;
    o.GetComponent<ArmatureDisplay>()->AddEventListener(
        "complete", &completed, 0, [&](const std::string&, const auto&) { completed = true; });
    // "reach" lasts about 60 frames; the cap of 200 ends the loop if no completion comes, and the
    // last check then fails.
    for (int i = 0; i < 200 && !completed; ++i) {
        Frames(1);
        // `o` is gone after the completing frame, so the Ref is tested instead.
        EXPECT_EQ(bool(ref), !completed) << "gone at the end of the frame its completion came";
    }
    EXPECT_TRUE(completed);
}

}  // namespace
