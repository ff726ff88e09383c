/*
 * Checks how anchors, pivot, offset and size turn into a local position and size, and how the
 * canvas scale follows the screen. An element's place comes from its parent's rectangle, so a
 * changed screen reaches the children through Layout. A position set straight on the transform
 * lasts until something that the layout depends on changes.
 */
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.hpp"

using namespace engine;

namespace {
using RectLayout = UiTest;
}

TEST_F(RectLayout, AnchorsPivotAndOffsetPlaceTheElementInItsParent) {
    // Parent: 400 x 200, centred on the canvas, so its rect runs from (-200, -100) to (200, 100).
    auto& parent = Make("panel", {0, 0}, {400, 200}).rectTransform();
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Vec2 local;  // the Transform's local position
        Vec2 size;
    };
    // Size is the anchor span plus sizeDelta, and the position starts from the point that the
    // pivot picks between the anchors. For the inset row the span is 400 x 200, less 20 gives 380
    // x 180, placed at the parent's corner (-200, -100). For the top strip y is 100 - 10 = 90.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {10, 20}, {50, 40}},
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 40}, {-195, -95}, {50, 40}},       // lower left corner
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40}, {200, 100}, {50, 40}},        // upper right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 200}},      // stretched over the parent
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -20}, {-200, -100}, {380, 180}},  // stretched, inset
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {0, 90}, {400, 30}},      // a strip along the top
    };
    for (const Case& c : cases) {
        auto& o = GameObject::Create("child", &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        // Comes last because it works out the transform from the fields set above; no Layout call
        // follows.
        rt.SetAnchoredPosition(c.pos);
        SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y);
        EXPECT_EQ(o.transform().localPosition().xy(), c.local);
        EXPECT_EQ(rt.size(), c.size);
        // The rectangle is measured from the pivot: pivot (1, 1) with size 50 x 40 starts at (-50,
        // -40).
        EXPECT_EQ(rt.rect().min(), (Vec2{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}));
    }
}

TEST_F(RectLayout, StretchedElementsFollowTheScreenAndKeepDirectMovesUntilTheLayoutChanges) {
    auto& full = Make("full", {0, 0}, {0, 0}).rectTransform();
    full.SetAnchors({0, 0}, {1, 1});
    auto& corner = Make("corner", {0, 0}, {10, 10}).rectTransform();
    corner.SetAnchors({1, 1}, {1, 1});
    canvas().Layout();
    EXPECT_EQ(full.size(), (Vec2{720, 1280}));
    EXPECT_EQ(corner.transform().localPosition().xy(), (Vec2{360, 640}));

    // A taller screen at the same width: the canvas keeps the width and grows in height.
    Screen::SetSize(720, 1600);
    canvas().Layout();
    EXPECT_EQ(full.size(), (Vec2{720, 1600}));
    EXPECT_EQ(corner.transform().localPosition().xy(), (Vec2{360, 800}));

    corner.transform().SetLocalPosition({1, 2, 3});
    canvas().Layout();
    EXPECT_EQ(corner.transform().localPosition(), (Vec3{1, 2, 3}));
    // The offset counts from the anchor at (360, 800), not from the direct move, so x is 360 - 5 =
    // 355.
    corner.SetAnchoredPosition({-5, 0});
    EXPECT_EQ(corner.transform().localPosition(), (Vec3{355, 800, 3}));  // z is kept
}

TEST_F(RectLayout, ScalerFollowsWidthHeightOrABlend) {
    struct Case {
        int w, h;
        float match;
        float factor;
    };
    // The reference is 720 x 1280. In the last row the width asks for 2 and the height for 1; the
    // blend is geometric, 2^0.5 * 1^0.5, about 1.414 and not 1.5.
    const Case cases[] = {
        {720, 1280, 0, 1},
        {1440, 2560, 0, 2},
        {360, 1280, 0, 0.5f},
        {360, 1280, 1, 1},
        {1440, 1280, 0.5f, std::sqrt(2.0f)},
    };
    auto* scaler = canvas().GetComponent<CanvasScaler>();
    for (auto c : cases) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->Factor(c.w, c.h), c.factor, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    EXPECT_EQ(scaler->Factor(1440, 2560), 1);
}
