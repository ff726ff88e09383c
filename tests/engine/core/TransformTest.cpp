/*
 * Places objects in a parent-child hierarchy and checks world placement, reparenting, lookup by
 * path, and what survives a scene load. Most tests run on the EngineTest fixture, which supplies
 * the engine, a starting scene named "Main", frame stepping and a captured log. Steps within a
 * test build on each other, because each reparenting or activation change sets the state that the
 * next check reads. The last test builds its own engine instead, to watch static state being reset
 * when that engine ends.
 */
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
using TransformTest = EngineTest;
}  // namespace

TEST_F(TransformTest, WorldFollowsParentRotationAndScale) {
    auto& p = GameObject::Create("p");
    auto& c = GameObject::Create("c", &p.transform());
    p.transform().SetLocalPosition({10, 0, 1});
    p.transform().SetLocalRotation(90);
    p.transform().SetLocalScale({2, 2, 1});
    c.transform().SetLocalPosition({1, 0, 2});
    // The child's (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2), then moved by the
    // parent's (10, 0) to (10, 2). Depth adds up as 1 + 2 = 3.
    ExpectNear(c.transform().position(), {10, 2, 3});
    EXPECT_NEAR(c.transform().rotation(), 90, 1e-4);
    // SetPosition takes a world position, so the local one must be worked out through the parent's
    // rotation and scale.
    c.transform().SetPosition(Vec3{0, 0, 0});
    ExpectNear(c.transform().position(), {0, 0, 0});
    Vec2 back = c.transform().InverseTransformPoint(c.transform().TransformPoint({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlacement) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    a.transform().SetLocalPosition({5, 5, 0});
    a.transform().SetLocalRotation(30);
    b.transform().SetLocalPosition({1, 2, 0});
    // With true the world placement stays and the local values change to make up for the parent.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 0});
    EXPECT_NEAR(b.transform().rotation(), 0, 1e-4);
    // Detaching with true brings the local values back to (1, 2, 0) and no rotation, which the
    // next call then keeps as local, so b takes on a's 30 degrees.
    b.transform().SetParent(nullptr, true);
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 2, 0});
    EXPECT_NEAR(b.transform().rotation(), 30, 1e-4);
    // b must leave a first; otherwise the next line would itself ask for a cycle.
    b.transform().SetParent(nullptr);
    a.transform().SetParent(&b.transform());
    b.transform().SetParent(&a.transform());  // a cycle is refused
    EXPECT_EQ(a.transform().parent(), &b.transform());
    EXPECT_EQ(b.transform().parent(), nullptr);
    EXPECT_TRUE(log_.Contains("cannot become a child of its own descendant"));
}

TEST_F(TransformTest, SiblingIndexAndFind) {
    auto& root = GameObject::Create("root");
    auto& x = GameObject::Create("x", &root.transform());
    auto& y = GameObject::Create("y", &root.transform());
    auto& z = GameObject::Create("z", &y.transform());
    EXPECT_EQ(y.transform().GetSiblingIndex(), 1);
    y.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &y.transform());
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.transform().Find("y/z"), &z.transform());
    EXPECT_EQ(GameObject::Find("root/y/z"), &z);
    EXPECT_EQ(GameObject::Find("z"), &z);
    // Switching y off also hides its child z from the global Find, though z itself was not
    // changed.
    y.SetActive(false);
    EXPECT_EQ(GameObject::Find("z"), nullptr);
    EXPECT_EQ(root.transform().Find("y/z"), &z.transform());  // inactive children still found by path
    EXPECT_EQ(GameObject::Find("nope/z"), nullptr);
}

TEST_F(TransformTest, RefReadsEmptyOnceGoneAndObjectsSurviveSceneLoads) {
    auto& keep = GameObject::Create("keep");
    auto& lose = GameObject::Create("lose");
    DontDestroyOnLoad(&keep);
    Ref<GameObject> rk(&keep), rl(&lose);
    ASSERT_TRUE(SceneManager::LoadScene("Other"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Other");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rl);
    EXPECT_EQ(GameObject::Find("keep"), &keep);
}

TEST_F(TransformTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = SceneManager::LoadSceneAsync("Next");
    // Set before any frame runs, so the load cannot activate the new scene during the five frames
    // below.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0);
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
}

namespace {
int g_counter = 0;
// Registers the function that puts the counter back to 0 when an engine is torn down.
engine::StaticReset g_resetCounter([] { g_counter = 0; });
}  // namespace

TEST(EngineStatics, AreResetWhenAnEngineIsTornDown) {
    {
        // The inner scope ends the engine's life before the checks. A plain TEST is used, so no
        // fixture engine is current.
        engine::Engine e;
        g_counter = 7;
    }
    EXPECT_EQ(g_counter, 0);
    EXPECT_EQ(engine::Engine::Current(), nullptr);
}
