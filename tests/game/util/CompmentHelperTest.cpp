/*
 * Checks the small helpers that find, add and remove components, wire up clicks, set widgets by
 * path and fill lists from a template. Each test builds a little object tree, calls a helper and
 * reads the result straight from the objects. Many calls use a null root or a path that leads
 * nowhere, and the helpers have to ignore these quietly. Where a helper destroys something, the
 * test looks twice, before and after a frame, because the objects live on until the frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/HPData.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/GetObjPath.hpp"
#include "game/util/ListFastSetHelper.hpp"
#include "game/util/ObjectFastSetHelper.hpp"
#include "game/util/TextHelper.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using namespace game;
using engine::GameObject;

namespace {
class CompmentHelperTest : public EngineTest {};
}  // namespace

TEST_F(CompmentHelperTest, GetOrAddFindsOrAddsOnce) {
    auto& o = GameObject::Create("o");
    auto& a = CompmentHelper::GetOrAddCompment<GetObjPath>(o);
    // All three ways in, by transform or by object, must give back the component made by the first
    // call and not add a second.
    EXPECT_EQ(&CompmentHelper::GetOrAddCompment<GetObjPath>(o.transform()), &a);
    EXPECT_EQ(&CompmentHelper::GetOrAddCompmentToObject<GetObjPath>(o), &a);
    EXPECT_EQ(o.GetComponents<GetObjPath>().size(), 1u);

    auto& child = GameObject::Create("c", &o.transform());
    GameObject::Create("d", &child.transform()).AddComponent<GetObjPath>();
    // Paths start below the given transform, so "c/d" is a grandchild of `o`. The next three calls
    // cover an object without the component, a missing object and a null root, and each gives
    // null.
    EXPECT_NE(CompmentHelper::SaveGetCompment<GetObjPath>(&o.transform(), "c/d"), nullptr);
    EXPECT_EQ(CompmentHelper::SaveGetCompment<GetObjPath>(&o.transform(), "c"), nullptr);
    EXPECT_EQ(CompmentHelper::SaveGetCompment<GetObjPath>(&o.transform(), "nope"), nullptr);
    EXPECT_EQ(CompmentHelper::SaveGetCompment<GetObjPath>(nullptr, "c"), nullptr);

    CompmentHelper::RemoveCompmentToObject<GetObjPath>(o);
    EXPECT_NE(o.GetComponent<GetObjPath>(), nullptr);  // removal waits for the end of the frame
    Frames(1);
    EXPECT_EQ(o.GetComponent<GetObjPath>(), nullptr);
    CompmentHelper::RemoveCompmentToObject<GetObjPath>(o);  // nothing to remove
}

TEST_F(CompmentHelperTest, ButtonCallsAddUpOnAUiButton) {
    auto& root = GameObject::Create("root");
    auto& b = GameObject::Create("b", &root.transform()).AddComponent<engine::Button>();
    std::vector<int> calls;
    CompmentHelper::SetButtonCall(&b.transform(), [&] { calls.push_back(1); });
    // The same button reached by path. The second handler joins the first, and they run in the
    // order they were added.
    CompmentHelper::SetButtonCall(&root.transform(), "b", [&] { calls.push_back(2); });
    b.onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    CompmentHelper::SetButtonCall(&root.transform(), "missing", [] {});
    CompmentHelper::SetButtonCall(nullptr, [] {});
}

TEST_F(CompmentHelperTest, OtherClickWidgetsPlugInAfterTheUiButton) {
    auto& plain = GameObject::Create("plain");
    auto& both = GameObject::Create("both");
    both.AddComponent<engine::Button>();
    int wired = 0;
    // Stands in for another kind of click widget; returning true reports that the click was taken.
    // Counting by name keeps other objects out of the total.
    CompmentHelper::AddButtonWirer([&](GameObject& o, const std::function<void()>&) {
        if (o.name() == "plain" || o.name() == "both") ++wired;
        return true;
    });
    // No Button here, so the request goes on to the wirer, which makes the count 1.
    CompmentHelper::SetButtonCall(&plain.transform(), [] {});
    CompmentHelper::SetButtonCall(&both.transform(), [] {});  // the UI button takes it
    EXPECT_EQ(wired, 1);
}

TEST_F(CompmentHelperTest, RemoveAllChildrenEmptiesNowAndDestroysAtFrameEnd) {
    auto& box = GameObject::Create("box");
    engine::Ref<GameObject> a(&GameObject::Create("a", &box.transform()));
    GameObject::Create("b", &box.transform());
    // A grandchild, so that the call has a deeper tree to remove.
    GameObject::Create("b1", &box.transform().GetChild(1)->gameObject().transform());
    CompmentHelper::RemoveAllChildren(box.transform());
    // The children are detached at once, but `a` still exists until the frame ends, so code still
    // holding it can finish.
    EXPECT_EQ(box.transform().childCount(), 0);
    EXPECT_TRUE(a);
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(CompmentHelperTest, FastSettersReachDescendantsByPath) {
    auto& root = GameObject::Create("root");
    auto& bar = GameObject::Create("bar", &root.transform());
    auto& image = bar.AddComponent<engine::Image>();
    auto& label = GameObject::Create("label", &root.transform()).AddComponent<engine::Text>();

    HPData hp;
    // 1 of 4 points fills a quarter of the bar.
    hp.Reset(1, 4);
    ObjectFastSetHelper::SetHP(&root.transform(), "bar", hp);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    // With a maximum of 0, a plain division would be 0 / 0.
    hp.Reset(0, 0);
    ObjectFastSetHelper::SetHP(&root.transform(), "bar", hp);
    EXPECT_FLOAT_EQ(image.fillAmount, 0);  // not NaN
    ObjectFastSetHelper::SetText(&root.transform(), "label", "12");
    EXPECT_EQ(label.text, "12");
    TextHelper::ChangeText(&label.gameObject(), "13");
    // No value means leave the text alone, and a null object is ignored, so "13" stays.
    TextHelper::ChangeText(&label.gameObject(), std::nullopt);
    TextHelper::ChangeText(nullptr, "x");
    EXPECT_EQ(label.text, "13");
    ObjectFastSetHelper::SetActive(&root.transform(), "bar", false);
    EXPECT_FALSE(bar.activeSelf());
    ObjectFastSetHelper::SetImageRate(&root.transform(), "nope", 1);
    ObjectFastSetHelper::SetText(nullptr, "label", "x");
    EXPECT_EQ(ObjectFastSetHelper::FindObject(&root.transform(), "label"), &label.gameObject());

    auto& other = GameObject::Create("other");
    other.transform().SetPosition(engine::Vec3{5, 5, 0});
    // The world position (5, 5, 0) is not kept: the object moves to its new parent's origin.
    ObjectFastSetHelper::SetParent(other.transform(), &bar.transform());
    EXPECT_EQ(other.transform().parent(), &bar.transform());
    EXPECT_EQ(other.transform().localPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CompmentHelperTest, GetPathNamesTheAncestors) {
    auto& top = GameObject::Create("Top");
    auto& mid = GameObject::Create("Mid", &top.transform());
    auto& leaf = GameObject::Create("Leaf", &mid.transform()).AddComponent<GetObjPath>();
    // GetPath works at once, before any frame, and includes the object's own name.
    EXPECT_EQ(mid.AddComponent<GetObjPath>().GetPath(), "Top/Mid");
    EXPECT_EQ(top.AddComponent<GetObjPath>().GetPath(), "Top");
    // The Path field, unlike GetPath(), is filled in during the first frame.
    Frames(1);
    EXPECT_EQ(leaf.Path, "Top/Mid/Leaf");
}

TEST_F(CompmentHelperTest, SetToCountCreatesWhatIsMissingAndHidesTheRest) {
    TempAssets assets;
    // The template that "UI/Item" names, written to a temporary asset folder for this test.
    assets.File("UI/Item.prefab.json", R"({"name": "Item"})");
    auto& parent = GameObject::Create("parent");
    std::vector<engine::Ref<engine::Transform>> list;

    auto made = ListFastSetHelper::SetToCount(list, 3, "UI/Item", &parent.transform());
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(parent.transform().childCount(), 3);

    // Three exist already, so two are made. Just the new ones are returned, and they are also at
    // the end of `list`, so made[0] is list[3].
    made = ListFastSetHelper::SetToCount(list, 5, "UI/Item", &parent.transform());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].get(), list[3].get());
    EXPECT_EQ(list.size(), 5u);

    // A smaller count hides items but keeps them in the list for later use.
    made = ListFastSetHelper::SetToCount(list, 0, "UI/Item", &parent.transform());
    EXPECT_TRUE(made.empty());
    for (auto& t : list) EXPECT_FALSE(t->gameObject().activeSelf());
    // Shows the first two again instead of making new ones; the third stays hidden.
    ListFastSetHelper::SetToCount(list, 2, "UI/Item", &parent.transform());
    EXPECT_TRUE(list[1]->gameObject().activeSelf());
    EXPECT_FALSE(list[2]->gameObject().activeSelf());

    // A bad template path creates nothing and keeps the list as it is.
    made = ListFastSetHelper::SetToCount(list, 7, "UI/Missing", &parent.transform());
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(list.size(), 5u);
}
