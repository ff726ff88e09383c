#include "engine/ui/ScrollRect.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectMask2D.hpp"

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
    struct Case {
        float value;
        float x;
    };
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

TEST_F(Scrolling, MaskedViewClipsRowsForDrawingAndPointerHits) {
    scroll_->gameObject().AddComponent<RectMask2D>();
    scroll_->GetComponent<Image>()->raycastTarget = false;
    // A row straddling the view's right edge (the view covers screen x 60..660, y 490..790).
    auto& row = Make("row", {0, 0}, {200, 100}, &content_->transform());
    row.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    row.rectTransform().SetAnchoredPosition({650, 0});
    Frames(1);
    const DrawList& list = RenderSystem::Get().frame();
    ASSERT_EQ(list.items().size(), 2u);  // the view's own image and the row
    const DrawItem& item = list.items()[1];
    float x0 = 1e9f, x1 = -1e9f;
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        const Vertex& v = list.vertices()[item.firstVertex + i];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        // Texture coordinates follow the cut: at the view's edge the row is a quarter across.
        if (v.position.x > 659.9f) {
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-4f);
        }
    }
    EXPECT_NEAR(x0, 610, 1e-3f);
    EXPECT_NEAR(x1, 660, 1e-3f);
    EXPECT_EQ(EventSystem::Raycast({630, 640}), &row.gameObject());
    EXPECT_EQ(EventSystem::Raycast({700, 640}), nullptr);

    // Scrolled all the way out of the view: nothing of it is drawn.
    row.rectTransform().SetAnchoredPosition({1500, 0});
    Frames(1);
    EXPECT_EQ(RenderSystem::Get().frame().items().size(), 1u);
}

TEST_F(Scrolling, DraggingTheListIsNotAClickOnTheRowUnderThePointer) {
    auto& row = Make("row", {0, 0}, {200, 100}, &content_->transform());
    row.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    row.rectTransform().SetAnchoredPosition({300, 0});  // screen x 260..460
    int clicks = 0;
    row.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    struct Case {
        float releaseX;
        int clicks;
    };
    for (auto c : {Case{365, 1}, Case{380, 0}}) {  // a small wobble still clicks; a drag does not
        scroll_->SetHorizontalNormalizedPosition(0);
        Input::InjectPointer(true, {360, 640});
        Frames(1);
        Input::InjectPointerMove({(360 + c.releaseX) / 2, 640});
        Frames(1);
        Input::InjectPointer(false, {c.releaseX, 640});
        Frames(2);
        EXPECT_EQ(clicks, c.clicks) << c.releaseX;
        clicks = 0;
    }
}
