/*
 * Runs a frame of the UI and reads the draw list it leaves, checking the place, order and colour
 * of the quads. Positions are canvas units from the centre, y up, and come out as screen pixels
 * after the canvas scale. Hierarchy order decides within a canvas, sortingOrder between canvases.
 */
#include "engine/ui/Canvas.hpp"

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace engine;

namespace {
using CanvasDrawing = UiTest;

// The screen-space rectangle covered by a draw item's vertices.
Rect Bounds(const DrawList& list, const DrawItem& item) {
    // Starts inside out so that the first vertex sets all four sides. An item without vertices
    // gives a negative size, which matches no expected rectangle.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
        Vec3 p = list.vertices()[item.firstVertex + i].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

TEST_F(CanvasDrawing, ImagesDrawInScreenPixelsInHierarchyOrder) {
    auto& back = Make("back", {0, 0}, {200, 100});
    auto& front = Make("front", {-300, 600}, {20, 20});
    back.color = {1, 0, 0, 1};
    // Made last but moved first among its siblings: hierarchy order, not creation order, decides.
    auto& first = Make("first", {0, 0}, {10, 10});
    first.transform().SetAsFirstSibling();

    Screen::SetSize(1440, 2560);  // canvas scaled by 2
    Frames(1);
    const DrawList& list = RenderSystem::Get().frame();
    ASSERT_EQ(list.items().size(), 3u);
    for (auto& item : list.items()) EXPECT_TRUE(item.key.screenSpace);
    EXPECT_EQ(Bounds(list, list.items()[0]), (Rect{710, 1270, 20, 20}));
    EXPECT_EQ(Bounds(list, list.items()[1]), (Rect{520, 1180, 400, 200}));
    // Centre (720, 1280) plus twice (-300, 600) is (120, 2480); half of the doubled size, 20,
    // comes off each axis to give the corner (100, 2460).
    EXPECT_EQ(Bounds(list, list.items()[2]), (Rect{100, 2460, 40, 40}));
    EXPECT_EQ(list.vertices()[list.items()[1].firstVertex].color, (Color{1, 0, 0, 1}));
    (void)front;
}

TEST_F(CanvasDrawing, HiddenOrDisabledGraphicsAndSortingBetweenCanvases) {
    auto& a = Make("a", {0, 0}, {10, 10});
    auto& b = Make("b", {0, 0}, {10, 10});
    b.gameObject().SetActive(false);
    auto& c = Make("c", {0, 0}, {10, 10});
    c.SetEnabled(false);

    auto& top = GameObject::Create("Top").AddComponent<Canvas>();
    top.sortingOrder = 5;
    Make("over", {0, 0}, {30, 30}, &top.transform());
    canvas().sortingOrder = 1;
    Frames(1);
    const DrawList& list = RenderSystem::Get().frame();
    // a and "over" remain: b is inactive as an object and c is disabled as a component, and both
    // ways must keep a graphic out of the list.
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0].key.sortingOrder, 1);
    EXPECT_EQ(list.items()[1].key.sortingOrder, 5);
    // The width of 30 tells "over" from the 10-wide images.
    EXPECT_EQ(Bounds(list, list.items()[1]).width, 30);
    (void)a;
}
