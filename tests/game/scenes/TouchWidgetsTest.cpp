/*
 * Checks how presses in the world reach touchable objects, and how a sprite button built on them
 * changes its picture, scale and callbacks. The fixture sets up a camera and a WorldTouchEvent;
 * Press and Release turn world points into screen points, inject the pointer and run one frame.
 * Listeners append to one shared list of events, so a test compares both what happened and in
 * which order. A test with several phases clears that list in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/scenes/ObjectButton.hpp"
#include "game/scenes/WorldTouchAble.hpp"
#include "game/scenes/WorldTouchEvent.hpp"
#include "game/util/CompmentHelper.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using namespace game;

namespace {

// A 720x1280 screen over the world from (-3.6, -6.4) to (3.6, 6.4): 100 pixels a unit.
class TouchTest : public EngineTest {
  protected:
    // Both are needed: the camera relates screen points to the world, and the WorldTouchEvent
    // passes the pointer on to the objects.
    TouchTest() {
        GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        GameObject::Create("touch").AddComponent<WorldTouchEvent>();
    }
    // World (0, 0) is the middle of the screen, pixel (360, 640); (-2, 0) becomes (160, 640).
    static Vec2 Screen(Vec2 world) { return {world.x * 100 + 360, world.y * 100 + 640}; }
    void Press(Vec2 world) {
        // The injected state is acted on by the frame that follows, so an injection without a
        // frame would show no effect yet.
        Input::InjectPointer(true, Screen(world));
        Frames(1);
    }
    void Release(Vec2 world) {
        Input::InjectPointer(false, Screen(world));
        Frames(1);
    }
    // A touchable 1x1 box at `at` that writes what happens to it into `events`.
    WorldTouchAble& Touchable(const std::string& name, Vec2 at) {
        auto& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider2D>();
        auto& t = o.AddComponent<WorldTouchAble>();
        // The name is captured by copy, as the argument may be a temporary that is gone when the
        // event fires.
        t.onDown.AddListener([this, name] { events.push_back(name + " down"); });
        t.onClick.AddListener([this, name] { events.push_back(name + " click"); });
        t.onBackToNormal.AddListener([this, name] { events.push_back(name + " normal"); });
        return t;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TouchTest, PressClickAndBackToNormal) {
    auto& a = Touchable("A", {-2, 0});
    Touchable("B", {2, 0});
    Press({-2, 0});
    EXPECT_TRUE(a._IsTouchDown);
    // The box of A spans -2.5 to -1.5 across, so -2.2 still counts as a click. Back-to-normal then
    // goes to every touchable, even to B, which was never pressed.
    Release({-2.2f, 0.1f});  // moved, still on A
    EXPECT_EQ(events, (Events{"A down", "A click", "A normal", "B normal"}));
    EXPECT_FALSE(a._IsTouchDown);
}

TEST_F(TouchTest, ReleaseOffTheObjectGivesNoClickButBackToNormal) {
    Touchable("A", {-2, 0});
    Touchable("B", {2, 0});
    Press({-2, 0});
    // Lands on B, but B was not pressed, so neither object gets a click.
    Release({2, 0});
    EXPECT_EQ(events, (Events{"A down", "A normal", "B normal"}));
    events.clear();
    Press({0, 5});  // nothing there
    // The other way round: a release over A without a press on it gives no click either, only
    // back-to-normal for both.
    Release({-2, 0});
    EXPECT_EQ(events, (Events{"A normal", "B normal"}));
}

TEST_F(TouchTest, OverlappingObjectsAllReact) {
    Touchable("A", {0, 0});
    Touchable("B", {0.3f, 0});
    // A covers -0.5 to 0.5 and B covers -0.2 to 0.8, so x = 0.1 lies in both and neither hides the
    // other.
    Press({0.1f, 0});
    Release({0.1f, 0});
    EXPECT_EQ(events, (Events{"A down", "B down", "A click", "B click", "A normal", "B normal"}));
}

TEST_F(TouchTest, UiOverTheWorldKeepsThePressFromIt) {
    Touchable("A", {0, 0});
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& cover = GameObject::Create("cover", &canvas.transform());
    auto& rt = cover.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the cover over the whole canvas, so
    // it lies above A wherever that is pressed.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    cover.AddComponent<engine::Image>().raycastTarget = true;
    Frames(1);
    Press({0, 0});
    Release({0, 0});
    // The cover swallows down and click, yet the release still sends back-to-normal, so an object
    // cannot be left looking pressed.
    EXPECT_EQ(events, (Events{"A normal"}));
}

TEST_F(TouchTest, SetButtonsToNormalReachesOnlyWhatIsUnderThePointer) {
    auto& a = Touchable("A", {0, 0});
    Touchable("B", {2, 0});
    Press({0, 0});
    // Called with the pointer still held over A. Unlike a release, which resets all touchables, it
    // leaves B alone.
    WorldTouchEvent::instance->SetButtonsToNormal();
    EXPECT_FALSE(a._IsTouchDown);
    EXPECT_EQ(events, (Events{"A down", "A normal"}));
}

class ObjectButtonTest : public TouchTest {
  protected:
    ObjectButtonTest() {
        // The pictures must exist before the button is given their paths and runs its first frame.
        for (const char* p : {"Btn/normal", "Btn/down", "Btn/gray"}) assets_.Picture(p);
        auto& o = GameObject::Create("button");
        o.AddComponent<engine::BoxCollider2D>();
        spr_ = &o.AddComponent<engine::SpriteRenderer>();
        button_ = &o.AddComponent<ObjectButton>();
        button_->normalPath = "Btn/normal";
        button_->clickDownPath = "Btn/down";
        button_->GrayPath = "Btn/gray";
        button_->IsScaleType = true;
        button_->AddDownUp([this] { events.push_back("down"); }, [this] { events.push_back("up"); });
        // Lets the button start up before a test presses it.
        Frames(1);
    }
    // Gives an empty name when no picture is set.
    std::string Picture() { return spr_->texture() ? spr_->texture()->name() : ""; }
    TempAssets assets_;
    engine::SpriteRenderer* spr_ = nullptr;
    ObjectButton* button_ = nullptr;
};

TEST_F(ObjectButtonTest, PressSwapsAndScalesAClickReleasesTwice) {
    int clicks = 0;
    button_->AddClick([&] { clicks += 10; });
    // Were both kept, one click would add 11, and the first alone 10; the expected 1 shows that
    // the newest callback is the only one.
    button_->AddClick([&] { ++clicks; });  // replaces the first
    Press({0, 0});
    EXPECT_EQ(Picture(), "Btn/down");
    EXPECT_FLOAT_EQ(button_->transform().localScale().x, 1.2f);
    Release({0.2f, 0.2f});
    EXPECT_EQ(Picture(), "Btn/normal");
    EXPECT_FLOAT_EQ(button_->transform().localScale().x, 1);
    EXPECT_EQ(clicks, 1);
    // A release on the button reports "up" twice, one off the button only once, so an up callback
    // has to bear being called again.
    EXPECT_EQ(events, (Events{"down", "up", "up"}));

    events.clear();
    Press({0, 0});
    Release({3, 3});  // off the button: a release, no click
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (Events{"down", "up"}));
    EXPECT_EQ(Picture(), "Btn/normal");
}

TEST_F(ObjectButtonTest, ClickEnableGreysAndStopsPointerMessages) {
    int clicks = 0;
    CompmentHelper::SetButtonCall(&button_->transform(), [&] { ++clicks; });
    button_->ClickEnable(false);
    EXPECT_EQ(Picture(), "Btn/gray");
    Press({0, 0});
    Release({0, 0});
    EXPECT_EQ(clicks, 0);
    // Disabling stops the down and up callbacks as well as the click.
    EXPECT_TRUE(events.empty());
    // The release must not bring back the normal picture while the button is disabled; only
    // ClickEnable(true) does that.
    EXPECT_EQ(Picture(), "Btn/gray");
    button_->ClickEnable(true);
    EXPECT_EQ(Picture(), "Btn/normal");
    Press({0, 0});
    Release({0, 0});
    EXPECT_EQ(clicks, 1);
}
