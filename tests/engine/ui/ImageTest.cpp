/*
 * Asks images for their mesh directly, without drawing a frame, and checks its bounds, area,
 * winding and texture coordinates for partial fills and kept aspect ratios. Mesh positions are
 * relative to the element's centre here, with y up, while texture v runs downwards. A test sets
 * the fill fields, calls Populate on a new mesh and measures that.
 */
#include "engine/ui/Image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.hpp"
#include "engine/render/Texture.hpp"

using namespace engine;

namespace {
using ImageFill = UiTest;

// Triangles wound in opposite directions cancel in the sum, so a mixed mesh comes out too small.
// The final abs accepts either direction as long as it is shared.
float Area(const UiMesh& m) {
    float a = 0;
    for (auto& part : m.parts)
        for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            Vec2 p = part.vertices[part.indices[i]].position.xy(),
                 q = part.vertices[part.indices[i + 1]].position.xy(),
                 r = part.vertices[part.indices[i + 2]].position.xy();
            a += Vec2::Cross(q - p, r - p) / 2;  // signed: every triangle must wind the same way
        }
    return std::abs(a);
}

Rect Bounds(const UiMesh& m) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& part : m.parts)
        for (auto& v : part.vertices)
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y), x1 = std::max(x1, v.position.x),
            y1 = std::max(y1, v.position.y);
    return {x0, y0, x1 - x0, y1 - y0};
}
void ExpectRect(Rect a, Rect b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}
}  // namespace

TEST_F(ImageFill, LinearFillsCoverTheirShareFromTheirOrigin) {
    auto& img = Make("bar", {0, 0}, {200, 20});
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    struct Case {
        FillMethod method;
        int origin;
        Rect bounds;
        Vec2 uvLowerLeft;
    };
    // The bar spans x -100..100 and y -10..10, so a quarter is 50 wide or 5 high. Origin 1 fills
    // from the far end: the top quarter starts at y 5, where v is 0.25 because v is 0 at the top.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {-100, -10, 50, 20}, {0, 1}},
        {FillMethod::Horizontal, 1, {50, -10, 50, 20}, {0.75f, 1}},
        {FillMethod::Vertical, 0, {-100, -10, 200, 5}, {0, 1}},
        {FillMethod::Vertical, 1, {-100, 5, 200, 5}, {0, 0.25f}},
    };
    for (auto c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        UiMesh m;
        img.Populate(m);
        SCOPED_TRACE(int(c.method) * 10 + c.origin);
        EXPECT_EQ(Bounds(m), c.bounds);
        ASSERT_EQ(m.parts.size(), 1u);
        EXPECT_EQ(m.parts[0].vertices[0].uv, c.uvLowerLeft);
    }
}

TEST_F(ImageFill, RadialFillSweepsFromItsOriginInItsDirection) {
    auto& img = Make("gauge", {0, 0}, {100, 100});
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 0.9f}) {
        img.fillAmount = amount;
        UiMesh m;
        img.Populate(m);
        // On a square, the swept share of the angle is the share of the area at every eighth.
        if (std::fmod(amount * 8, 1.0f) == 0) {
            // An eighth is the triangle from the centre with two sides of 50, so 50 * 50 / 2 =
            // 1250, which is 0.125 of 10000. Between eighths the edge cuts the side at a slant and
            // the shares differ.
            EXPECT_NEAR(Area(m), amount * 10000, 1e-2f) << amount;
        } else {
            EXPECT_GT(Area(m), 0.8f * 10000);
        }
    }
    // A quarter from the bottom, clockwise, is the lower left quarter; counter-clockwise the lower right.
    img.fillAmount = 0.25f;
    UiMesh cw;
    img.Populate(cw);
    ExpectRect(Bounds(cw), {-50, -50, 50, 50});
    img.fillClockwise = false;
    UiMesh ccw;
    img.Populate(ccw);
    ExpectRect(Bounds(ccw), {0, -50, 50, 50});
    // The direction is still counter-clockwise from the step before.
    img.fillOrigin = 2;  // from the top, counter-clockwise: upper left
    UiMesh top;
    img.Populate(top);
    ExpectRect(Bounds(top), {-50, 0, 50, 50});
}

TEST_F(ImageFill, EmptyAndFullFillsAndOutOfRangeAmounts) {
    auto& img = Make("bar", {0, 0}, {100, 100});
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    struct Case {
        float amount;
        std::size_t indices;
    };
    // The field can be written unclamped, so Populate itself has to treat -1 as empty and 7 as
    // full. A full radial fill is one plain quad, hence 6 indices.
    for (auto c : {Case{0, 0}, Case{-1, 0}, Case{1, 6}, Case{7, 6}}) {
        img.fillAmount = c.amount;
        UiMesh m;
        img.Populate(m);
        // An empty fill may give no part at all or a part without indices.
        std::size_t n = m.parts.empty() ? 0 : m.parts[0].indices.size();
        EXPECT_EQ(n, c.indices) << c.amount;
    }
    img.SetFillAmount(3);
    EXPECT_EQ(img.fillAmount, 1);
}

TEST_F(ImageFill, PreserveAspectCentresThePicture) {
    auto& img = Make("pic", {0, 0}, {200, 100});
    img.SetTexture(Texture2D::FromPixels(1, 1, {255, 255, 255, 255}));
    img.preserveAspect = true;
    UiMesh m;
    img.Populate(m);
    // A square picture in a 200 x 100 element is limited by the height, so it is 100 x 100 with 50
    // left free on both sides.
    EXPECT_EQ(Bounds(m), (Rect{-50, -50, 100, 100}));
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform().size(), (Vec2{1, 1}));
}
