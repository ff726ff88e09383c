/*
 * Drives a button with injected pointer events and checks when it clicks, how it looks while held
 * and which graphic takes the pointer. Events are given in screen pixels and take effect when
 * frames run, so a test injects first, steps frames and then reads the click count or state. The
 * fixture's own listener does the counting, and it is registered before those a test adds.
 */
#include "engine/ui/Button.hpp"

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {
class Buttons : public UiTest {
  protected:
    Buttons() {
        // Canvas centre is the screen centre (360, 640): this button covers x 260..460, y 590..690.
        button_ = &Make("retry", {0, 0}, {200, 100}).gameObject().AddComponent<Button>();
        button_->onClick.AddListener([this] { ++clicks_; });
    }
    // Both events are injected before a frame runs; two frames follow so that press and release
    // can have one each. Down and up may differ, which makes it a drag or a miss.
    void Tap(Vec2 down, Vec2 up) {
        Input::InjectPointer(true, down);
        Input::InjectPointer(false, up);
        Frames(2);
    }
    Button* button_;
    int clicks_ = 0;
};
}  // namespace

TEST_F(Buttons, ClickNeedsPressAndReleaseOnTheSameButton) {
    struct Case {
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {{360, 640}, {360, 640}, 1},
        {{270, 600}, {450, 680}, 1},  // moved but still on it
        {{360, 640}, {600, 640}, 0},  // released elsewhere
        {{600, 640}, {360, 640}, 0},  // pressed elsewhere
    };
    for (auto c : cases) {
        clicks_ = 0;
        Tap(c.down, c.up);
        EXPECT_EQ(clicks_, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
        // A release elsewhere must also end the press, or the button would stay dark.
        EXPECT_FALSE(button_->isPressed());
    }
}

TEST_F(Buttons, ListenersRunInOrderAndNotWhenDisabled) {
    std::vector<int> order;
    button_->onClick.AddListener([&] { order.push_back(2); });
    button_->onClick.AddListener([&] { order.push_back(3); });
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    EXPECT_EQ(clicks_, 1);

    button_->SetInteractable(false);
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks_, 1);
    // Made interactable again first, so that the next tap fails because of the inactive object
    // alone.
    button_->SetInteractable(true);
    button_->gameObject().SetActive(false);
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(Buttons, PressedLookWhileHeld) {
    auto* image = button_->GetComponent<Image>();
    image->color = {1, 1, 1, 0.5f};
    Input::InjectPointer(true, {360, 640});
    Frames(1);
    EXPECT_TRUE(button_->isPressed());
    // The pressed tint multiplies red, green and blue by 0.78 and leaves alpha at 0.5.
    EXPECT_EQ(image->drawColor(), (Color{0.78f, 0.78f, 0.78f, 0.5f}));
    EXPECT_EQ(image->color, (Color{1, 1, 1, 0.5f}));  // the image's own colour is left alone
    Input::InjectPointer(false, {360, 640});
    Frames(1);
    EXPECT_EQ(image->drawColor(), (Color{1, 1, 1, 0.5f}));
    button_->SetInteractable(false);
    // Disabling halves the alpha, 0.5 to 0.25, and shows without another frame.
    EXPECT_EQ(image->drawColor().a, 0.25f);
}

TEST_F(Buttons, TopmostGraphicTakesThePointer) {
    // A label over the button hides it from clicks unless it lets the pointer through.
    auto& cover = Make<Text>("cover", {0, 0}, {50, 50});
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks_, 0);
    cover.raycastTarget = false;
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks_, 1);
    // A child graphic of the button is part of it.
    Make<Text>("label", {0, 0}, {50, 50}, &button_->transform());
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks_, 2);
}

TEST_F(Buttons, PointerOverUiIsSeenThroughAnyRaycastTarget) {
    struct Case {
        Vec2 at;
        bool over;
    };
    for (auto c :
         {Case{{360, 640}, true}, Case{{100, 100}, false}, Case{{459, 689}, true}, Case{{461, 640}, false}}) {
        // Moves without a press. The points at 459 and 461 lie one pixel to either side of the
        // right edge at 460.
        Input::InjectPointerMove(c.at);
        Frames(1);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
    }
    button_->GetComponent<Image>()->raycastTarget = false;
    Input::InjectPointerMove({360, 640});
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // A canvas on top wins over the one below, and an inactive canvas takes nothing.
    button_->GetComponent<Image>()->raycastTarget = true;
    auto& top = GameObject::Create("Popup").AddComponent<Canvas>();
    top.sortingOrder = 10;
    auto& blocker = Make("blocker", {0, 0}, {720, 1280}, &top.transform());
    // Raycast is asked with no frame in between, so a new canvas, and below its deactivation, must
    // count at once.
    EXPECT_EQ(EventSystem::Raycast({360, 640}), &blocker.gameObject());
    top.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Raycast({360, 640}), &button_->gameObject());
}
