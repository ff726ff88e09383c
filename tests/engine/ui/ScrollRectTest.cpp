#include "engine/ui/ScrollRect.hpp"

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/input/Input.hpp"

using namespace engine;

namespace {
class Scrolling : public UiTest {
protected:
    Scrolling() {
        // A 600-wide view over 1800-wide content whose left edge starts on the view's.
        auto& view = Make("view", {0, 0}, {600, 300});
        auto& content = GameObject::Create("content", &view.transform()).AddComponent<RectTransform>();
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        content.pivot = {0, 0.5f};
        content.SetSizeDelta({1800, 300});
        scroll_ = &view.gameObject().AddComponent<ScrollRect>();
        scroll_->content = &content;
        content_ = &content;
    }
    ScrollRect* scroll_;
    RectTransform* content_;
};
}  // namespace

TEST_F(Scrolling, NormalisedPositionReadsAndMovesTheContent) {
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0, 1e-5f);
    struct Case { float value; float x; };
    for (auto c : {Case{1, -1200}, Case{0.5f, -600}, Case{0, 0}, Case{1.2f, -1440}}) {
        scroll_->SetHorizontalNormalizedPosition(c.value);
        EXPECT_NEAR(content_->anchoredPosition.x, c.x, 1e-3f) << c.value;
        EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), c.value, 1e-5f);
    }
    // Content that fits in the view cannot scroll.
    content_->SetSizeDelta({500, 300});
    content_->SetAnchoredPosition({0, 0});
    scroll_->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(content_->anchoredPosition.x, 0);
    EXPECT_EQ(scroll_->horizontalNormalizedPosition(), 0);
}

TEST_F(Scrolling, DraggingInsideTheViewScrollsWithinRange) {
    Input::InjectPointer(true, {500, 640});
    Frames(1);
    Input::InjectPointerMove({200, 640});  // 300 pixels left: a quarter of the 1200 range
    Frames(1);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    Input::InjectPointerMove({-5000, 640});
    Frames(1);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 1, 1e-4f);
    Input::InjectPointer(false, {-5000, 640});
    Frames(1);
    // A press outside the view does not drag.
    Input::InjectPointer(true, {360, 100});
    Frames(1);
    Input::InjectPointerMove({900, 100});
    Frames(1);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 1, 1e-4f);
}
