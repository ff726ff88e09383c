/*
 * Exercises how objects are copied from templates or live objects, pooled for reuse, kept in
 * numbered sets and spawned after a delay. There are two pools: the template pool is keyed by
 * template path and makes a new copy when it has nothing free, while ObjMap only returns what was
 * registered with it and otherwise gives null. In both, a component on the object
 * (TemplatePathData or ObjMapData) leads it back to its place. Destroying is deferred, so the
 * tests run a frame before they check that an object is gone.
 */
#include <string>

#include "FrameworkDataFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/DelayPlayEffect.hpp"
#include "game/core/FuctionDelayRun.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/ObjMap.hpp"
#include "game/data/ObjMapData.hpp"
#include "game/data/ObjectManagerHelper.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/data/TemplatePathData.hpp"
#include "game/debug/Assert.hpp"

using namespace game;

namespace {

class TemplatesAndPools : public FrameworkDataTest {};

TEST_F(TemplatesAndPools, CreateNamesTheCopyExactlyAsItsTemplate) {
    engine::GameObject* pop = TemplatePathConfig::Create("UI/PopText");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->name(), "PopText");
    EXPECT_EQ(pop->transform().childCount(), 1);
    engine::GameObject* spark = TemplatePathConfig::Create("Effects/Cloned");
    ASSERT_NE(spark, nullptr);
    // The space before the removed marker stays: names are stripped of the marker but not trimmed.
    EXPECT_EQ(spark->name(), "Spark ");  // every "(Clone)" goes
    EXPECT_FALSE(
        ObjectManagerHelper::CreateSceneObject("Effects/Hidden")->activeSelf());  // template's own state
}

TEST_F(TemplatesAndPools, MissingTemplateIsNullAndFailsTheCheckOnlyWhileDebugging) {
    // With DEBUGGING off the same call reports the missing template only by its null result, so
    // callers have to check for it.
    EXPECT_EQ(TemplatePathConfig::Create("UI/Nothing"), nullptr);
    AppConfig::DEBUGGING = true;
    EXPECT_THROW(TemplatePathConfig::Create("UI/Nothing"), AssertFailed);
    // The flag is shared by the whole process, so leaving it on would make later tests throw.
    AppConfig::DEBUGGING = false;
    // The parentheses keep the standard assert macro, if it is defined, from expanding here; a
    // function-like macro needs its name directly followed by an opening bracket.
    EXPECT_NO_THROW((Assert::assert)(false, "m"));
}

TEST_F(TemplatesAndPools, TemplatePoolHandsOutTheOldestFreeObjectActive) {
    auto& pool = TemplatePathConfig::objMap();
    // Nothing has been stored under this path yet, so the pool makes a copy of the template
    // instead of returning null.
    engine::GameObject* fresh = pool.GetFreeAObject("UI/PopText");
    ASSERT_NE(fresh, nullptr);
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    // Switched off by hand because this pool does not do it on storing; otherwise the check that
    // both come out active would prove nothing.
    a.SetActive(false);
    b.SetActive(false);
    pool.SetFreeAObject("UI/PopText", &a);
    pool.SetFreeAObject("UI/PopText", &b);
    EXPECT_FALSE(a.activeSelf());  // storing leaves the state alone
    EXPECT_EQ(pool.GetFreeAObject("UI/PopText"), &a);
    EXPECT_EQ(pool.GetFreeAObject("UI/PopText"), &b);
    EXPECT_TRUE(a.activeSelf() && b.activeSelf());
    EXPECT_TRUE(pool.GetList("UI/PopText").empty());
}

TEST_F(TemplatesAndPools, GetObjectRecordsItsPathAndSetFreeObjectReturnsIt) {
    engine::GameObject* obj = TemplatePathConfig::GetObject("UI/PopText", true);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetComponents<TemplatePathData>().size(), 1u);  // the template's own one is reused
    EXPECT_EQ(obj->GetComponent<TemplatePathData>()->templatePath, "UI/PopText");
    // Only the object is passed: the pool key comes from the templatePath recorded by GetObject.
    TemplatePathConfig::SetFreeObject(obj);
    EXPECT_EQ(TemplatePathConfig::objMap().GetList("UI/PopText").size(), 1u);
    EXPECT_EQ(TemplatePathConfig::GetObject("UI/PopText", false), obj);

    auto& plain = engine::GameObject::Create("plain");
    TemplatePathConfig::SetFreeObject(&plain);  // no TemplatePathData: left alone
    // The one key is "UI/PopText", whose list stays in the map after its last object is taken. The
    // plain object added no second key.
    EXPECT_EQ(TemplatePathConfig::objMap().objDic.size(), 1u);
}

TEST_F(TemplatesAndPools, PooledObjectDestroyedWhileWaitingIsSkipped) {
    auto& pool = TemplatePathConfig::objMap();
    auto& gone = engine::GameObject::Create("gone");
    auto& kept = engine::GameObject::Create("kept");
    pool.SetFreeAObject("k", &gone);
    pool.SetFreeAObject("k", &kept);
    // "gone" is the older entry, so oldest-first order would hand it out if dead entries were not
    // skipped.
    engine::Destroy(&gone);
    Frames(1);
    EXPECT_EQ(pool.GetFreeAObject("k"), &kept);
}

TEST_F(TemplatesAndPools, ObjMapStoresInactiveAndHandsOutOldestFirst) {
    ObjMap map;
    EXPECT_EQ(map.GetFreeAObject("key"), nullptr);
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b");
    auto& stray = engine::GameObject::Create("stray");
    // Registering attaches the ObjMapData that both ways of freeing below depend on.
    map.SetObjectManagedByMap("key", &a);
    map.SetObjectManagedByMap("key", &b);
    map.SetFreeAObject(&stray);  // no ObjMapData: ignored
    EXPECT_TRUE(stray.activeSelf());
    // Freeing through the component and through the map ends in the same queue, so a, freed first,
    // comes out first.
    a.GetComponent<ObjMapData>()->setFree();
    map.SetFreeAObject(&b);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(map.GetFreeAObject("key"), &a);
    EXPECT_EQ(map.GetFreeAObject("key"), &b);
    EXPECT_TRUE(a.activeSelf());
    // Two objects were freed and two came out, so registering did not queue either of them a
    // second time.
    EXPECT_EQ(map.GetFreeAObject("key"), nullptr);
}

TEST_F(TemplatesAndPools, ObjMapDataOutlivingItsMapDoesNothing) {
    auto& a = engine::GameObject::Create("a");
    {
        ObjMap map;
        map.SetObjectManagedByMap("key", &a);
    }
    // The map ended with the block above while the component lives on. Had setFree still reached a
    // map, the object would have been switched off.
    a.GetComponent<ObjMapData>()->setFree();
    EXPECT_TRUE(a.activeSelf());
}

TEST_F(TemplatesAndPools, NumberedSetsAddMissingAndClearOutsideTheRange) {
    ObjectManagerHelper::ObjectDic dic;
    auto& kept = engine::GameObject::Create("kept");
    dic[2] = &kept;
    // Both ends count: 1 to 3 gives three entries. Index 2 is taken already and keeps its object;
    // 1 and 3 get new copies.
    ObjectManagerHelper::AddNewObjectToDic("UI/PopText", &dic, 1, 3);
    ASSERT_EQ(dic.size(), 3u);
    EXPECT_EQ(dic[2].get(), &kept);
    EXPECT_EQ(dic[1]->name(), "PopText");

    ObjectManagerHelper::ObjectDic ten;
    for (int i = 0; i < 10; ++i) ten[i] = &engine::GameObject::Create("n" + std::to_string(i));
    // Taken before the clearing, because ten[0] afterwards would insert a new empty entry. A Ref
    // turns false once its object is destroyed.
    engine::Ref<engine::GameObject> zero = ten[0], four = ten[4];
    engine::Destroy(ten[9].get());
    Frames(1);  // index 9's object is already gone: removed without a destroy
    // Of indexes 0 to 9 this keeps 3, 4 and 5, both ends included, and drops 0 to 2 and 6 to 9,
    // among them the dead 9.
    ObjectManagerHelper::ClearObjectInDicWithoutIndex(&ten, 3, 5);
    std::vector<int> left;
    for (auto& [i, o] : ten) left.push_back(i);
    EXPECT_EQ(left, (std::vector<int>{3, 4, 5}));
    Frames(1);
    EXPECT_FALSE(zero);
    EXPECT_TRUE(four);

    ObjectManagerHelper::ClearObjectDic(&ten);
    EXPECT_TRUE(ten.empty());
    Frames(1);
    EXPECT_FALSE(four);
    ObjectManagerHelper::ClearObjectDic(nullptr);  // an absent map: nothing
    ObjectManagerHelper::AddNewObjectToDic("UI/PopText", nullptr, 0, 1);
}

TEST_F(TemplatesAndPools, CreateSceneObjectCopiesALiveObjectActiveUnderItsParent) {
    auto& parent = engine::GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& original = engine::GameObject::Create("Thing(Clone)");
    original.transform().SetLocalPosition({1, 2, 0});
    original.SetLayer(12);
    auto& run = original.AddComponent<FuctionDelayRun>();
    run.DestroyTime = 9;
    run.DestroyOnCallDone = false;
    engine::GameObject::Create("child", &original.transform());
    original.SetActive(false);

    // With false the local position is kept, so (1, 2, 0) under a parent at x = 10 lands at world
    // x = 11. The copy is active although the original was switched off.
    engine::GameObject* local = ObjectManagerHelper::CreateSceneObject(original, &parent.transform(), false);
    EXPECT_EQ(local->name(), "Thing");
    EXPECT_TRUE(local->activeSelf());
    EXPECT_EQ(local->layer(), 12);
    EXPECT_EQ(local->transform().position(), engine::Vec3(11, 2, 0));
    ASSERT_NE(local->GetComponent<FuctionDelayRun>(), nullptr);
    EXPECT_FLOAT_EQ(local->GetComponent<FuctionDelayRun>()->DestroyTime, 9);
    EXPECT_EQ(local->transform().childCount(), 1);

    // With true the world position is kept instead, so the parent's offset of 10 does not move the
    // copy.
    engine::GameObject* world = ObjectManagerHelper::CreateSceneObject(original, &parent.transform(), true);
    EXPECT_EQ(world->transform().position(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(ObjectManagerHelper::CreateSceneObject(original)->transform().parent(), nullptr);
}

TEST_F(TemplatesAndPools, DelayPlayEffectMakesTheEffectLaterAtItsPlaceAndScale) {
    engine::Ref<engine::GameObject> carrier(
        &DelayPlayEffect::setDelayPlayEffect(0.3f, "UI/PopText", {3, 4}).setScale(2).gameObject());
    DelayPlayEffect::setDelayPlayEffect(0.1f, "", {0, 0});  // nothing to make: only goes away
    // Twelve frames of 0.02 s make 0.24 s, still short of the 0.3 s delay; the six further frames
    // below bring it to 0.36 s.
    for (int i = 0; i < 12; ++i) engine().Frame(0.02f);
    EXPECT_EQ(engine::GameObject::Find("PopText"), nullptr);
    for (int i = 0; i < 6; ++i) engine().Frame(0.02f);
    engine::GameObject* effect = engine::GameObject::Find("PopText");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), engine::Vec3(3, 4, 0));
    EXPECT_EQ(effect->transform().localScale(), engine::Vec3(2, 2, 2));
    EXPECT_FALSE(carrier);
    // Covers both carriers, the one that made an effect and the one with an empty path.
    EXPECT_EQ(engine::GameObject::Find("DelayPlayEffect"), nullptr);
}

}  // namespace
