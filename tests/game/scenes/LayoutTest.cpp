/*
 * Checks the layout code against tables of expected numbers for several screen shapes. The
 * component tests set the screen size, attach a component, run frames and read back the transform,
 * canvas scaler or camera; the anchor and pivot tests call UIRectHelper directly and need no
 * frames. Screen size and AppConfig::CameraSize are global, so each case sets what it depends on
 * before its first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/data/AppConfig.hpp"
#include "game/scenes/CameraAdjust.hpp"
#include "game/scenes/ScreenPosSetter.hpp"
#include "game/scenes/UIRectHelper.hpp"
#include "game/scenes/UIScale.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace game;

namespace {
class LayoutTest : public EngineTest {
  protected:
    // CameraSize is static and would otherwise carry over into the next test.
    ~LayoutTest() override { AppConfig::ResetStartValues(); }
    // The screen and the camera size that the camera fit gives it.
    static void SetScreen(int w, int h, float cameraSize) {
        engine::Screen::SetSize(w, h);
        AppConfig::CameraSize = cameraSize;
    }
};
}  // namespace

// The factor is a = (w / h) / (720 / 1280): 0.8205 for 1080x2340 and 1.3333 for 1536x2048. Every
// type scales x and y by a, and Mid does the same to the position, so y = 4 becomes 3.2821 on the
// phone. Top and Bottom then shift that y down or up by the same amount, 4.2992 on the phone and
// 0.8 on the tablet; Left and Right shift x up or down by 1.6308 and 1.35. At the design shape all
// shifts are 0.
TEST_F(LayoutTest, ScreenPosSetterRulesOnThreeScreenShapes) {
    struct Case {
        int w, h;
        float cameraSize;
        ScreenPosType type;
        Vec2 pos;
        float scale;
    };
    // 9:16 design, a 9:19.5 phone (camera 7.8) and a 3:4 tablet (camera 4.8).
    const Case cases[] = {
        {720, 1280, 6.4f, ScreenPosType::ScreenPosType_Mid, {1.5f, 4.0f}, 1.0f},
        {720, 1280, 6.4f, ScreenPosType::ScreenPosType_Top, {1.5f, 4.0f}, 1.0f},
        {720, 1280, 6.4f, ScreenPosType::ScreenPosType_Bottom, {1.5f, 4.0f}, 1.0f},
        {720, 1280, 6.4f, ScreenPosType::ScreenPosType_Left, {1.5f, 4.0f}, 1.0f},
        {720, 1280, 6.4f, ScreenPosType::ScreenPosType_Right, {1.5f, 4.0f}, 1.0f},
        {1080, 2340, 7.8f, ScreenPosType::ScreenPosType_Mid, {1.2308f, 3.2821f}, 0.8205f},
        {1080, 2340, 7.8f, ScreenPosType::ScreenPosType_Top, {1.2308f, -1.0171f}, 0.8205f},
        {1080, 2340, 7.8f, ScreenPosType::ScreenPosType_Bottom, {1.2308f, 7.5812f}, 0.8205f},
        {1080, 2340, 7.8f, ScreenPosType::ScreenPosType_Left, {2.8615f, 3.2821f}, 0.8205f},
        {1080, 2340, 7.8f, ScreenPosType::ScreenPosType_Right, {-0.4f, 3.2821f}, 0.8205f},
        {1536, 2048, 4.8f, ScreenPosType::ScreenPosType_Mid, {2.0f, 5.3333f}, 1.3333f},
        {1536, 2048, 4.8f, ScreenPosType::ScreenPosType_Top, {2.0f, 4.5333f}, 1.3333f},
        {1536, 2048, 4.8f, ScreenPosType::ScreenPosType_Bottom, {2.0f, 6.1333f}, 1.3333f},
        {1536, 2048, 4.8f, ScreenPosType::ScreenPosType_Left, {3.35f, 5.3333f}, 1.3333f},
        {1536, 2048, 4.8f, ScreenPosType::ScreenPosType_Right, {0.65f, 5.3333f}, 1.3333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " type " +
                     std::to_string(int(c.type)));
        SetScreen(c.w, c.h, c.cameraSize);
        auto& o = GameObject::Create("o");
        o.transform().SetLocalPosition({1.5f, 4, 2});
        o.AddComponent<ScreenPosSetter>().PosType = c.type;
        Frames(1);
        const Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
        EXPECT_NEAR(p.x, c.pos.x, 1e-3);
        EXPECT_NEAR(p.y, c.pos.y, 1e-3);
        // Depth is left alone in position and scale; only x and y follow the screen.
        EXPECT_FLOAT_EQ(p.z, 2);
        EXPECT_NEAR(s.x, c.scale, 1e-3);
        EXPECT_NEAR(s.y, c.scale, 1e-3);
        EXPECT_FLOAT_EQ(s.z, 1);
        engine::Destroy(&o);
    }
}

TEST_F(LayoutTest, MiddleRuleBoundsScaleButNotPositionAbove) {
    struct Case {
        int w, h;
        float move, scale;
    };
    // a = 0.5 (very tall): both held at 0.6; a = 3 (very wide): scale held at 2, moves by 3.
    for (const Case c : {Case{360, 1280, 0.6f, 0.6f}, Case{2160, 1280, 3.0f, 2.0f}}) {
        SetScreen(c.w, c.h, 6.4f);
        auto& o = GameObject::Create("o");
        o.transform().SetLocalPosition({1, 2, 3});
        // A starting scale other than 1 shows that the factor multiplies the object's own scale:
        // the tall screen gives 2 x 0.6 = 1.2, the wide one 2 x 2 = 4, while y = 2 moves to 2 x 3
        // = 6.
        o.transform().SetLocalScale({2, 1, 5});
        // PosType is not set, so this also pins the middle rule as the default.
        o.AddComponent<ScreenPosSetter>();
        Frames(1);
        EXPECT_NEAR(o.transform().localPosition().x, c.move, 1e-4);
        EXPECT_NEAR(o.transform().localPosition().y, 2 * c.move, 1e-4);
        EXPECT_NEAR(o.transform().localScale().x, 2 * c.scale, 1e-4);
        EXPECT_FLOAT_EQ(o.transform().localScale().z, 5);
        engine::Destroy(&o);
    }
}

// The component has to remember the placement it first saw. Starting from its last result, the
// step from 360 back to 540 would give 0.6 x 0.75 = 0.45 instead of 0.75.
TEST_F(LayoutTest, ResizingLaysOutFromTheFirstPlacementAndLogsOncePerSize) {
    SetScreen(720, 1280, 6.4f);
    auto& o = GameObject::Create("o");
    o.transform().SetLocalPosition({1, 1, 0});
    o.AddComponent<ScreenPosSetter>();
    Frames(3);
    SetScreen(540, 1280, 6.4f);  // a = 0.75
    Frames(3);
    EXPECT_NEAR(o.transform().localPosition().x, 0.75f, 1e-4);
    SetScreen(360, 1280, 6.4f);  // a = 0.5, held at 0.6
    Frames(1);
    SetScreen(540, 1280, 6.4f);
    Frames(1);
    EXPECT_NEAR(o.transform().localPosition().x, 0.75f, 1e-4);  // not 0.75 of the last result
    int lines = 0;
    for (const auto& l : log_.lines()) lines += l.find("Resolution :") != std::string::npos;
    // Eight frames ran but the size changed only four times, counting the first: 720, 540, 360 and
    // 540 again. Returning to an earlier size logs again.
    EXPECT_EQ(lines, 4);
    EXPECT_TRUE(log_.Contains("Resolution :540 X1280"));
}

TEST_F(LayoutTest, SetAnchorPresets) {
    struct Case {
        AnchorPresets preset;
        Vec2 min, max;
    };
    // These values match no preset, so an anchor that was left alone can be told from one that was
    // set. The single-axis h_ and v_ presets and BottomStretch leave both anchors as they were.
    const Vec2 untouchedMin{0.2f, 0.3f}, untouchedMax{0.7f, 0.8f};
    const Case cases[] = {
        {AnchorPresets::h_left, untouchedMin, untouchedMax},
        {AnchorPresets::h_center, untouchedMin, untouchedMax},
        {AnchorPresets::h_right, untouchedMin, untouchedMax},
        {AnchorPresets::v_top, untouchedMin, untouchedMax},
        {AnchorPresets::v_mid, untouchedMin, untouchedMax},
        {AnchorPresets::v_bottom, untouchedMin, untouchedMax},
        {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
        {AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
        {AnchorPresets::TopRight, {1, 1}, {1, 1}},
        {AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
        {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
        {AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
        {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
        {AnchorPresets::BottomRight, {1, 0}, {1, 0}},
        {AnchorPresets::BottomStretch, untouchedMin, untouchedMax},
        {AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
        {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
        {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
        {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
        {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
        {AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
        {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.preset));
        auto& rt = GameObject::Create("r").AddComponent<engine::RectTransform>();
        rt.SetAnchors(untouchedMin, untouchedMax);
        UIRectHelper::SetAnchor(rt, c.preset, 7, -9);
        // The offset is applied for every preset, including those that leave the anchors alone.
        EXPECT_EQ(rt.anchoredPosition, (Vec2{7, -9}));
        EXPECT_EQ(rt.anchorMin, c.min);
        EXPECT_EQ(rt.anchorMax, c.max);
    }
}

// In a valid code the tens digit is the row (1 top, 2 middle, 3 bottom) and the units digit the
// column (1 left, 2 center, 3 right): 23 gives x = 1, y = 0.5. Other codes, such as 14 or 41,
// which lie just outside that grid, must keep the pivot.
TEST_F(LayoutTest, SetPivotPresetsAndOthers) {
    struct Case {
        // A plain int, so that the table can also hold codes outside the grid.
        int preset;
        Vec2 pivot;
    };
    const Vec2 kept{0.3f, 0.4f};
    const Case cases[] = {{11, {0, 1}},       {12, {0.5f, 1}}, {13, {1, 1}}, {21, {0, 0.5f}},
                          {22, {0.5f, 0.5f}}, {23, {1, 0.5f}}, {31, {0, 0}}, {32, {0.5f, 0}},
                          {33, {1, 0}},       {0, kept},       {14, kept},   {34, kept},
                          {41, kept},         {-11, kept}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        auto& rt = GameObject::Create("r").AddComponent<engine::RectTransform>();
        rt.SetPivot(kept);
        UIRectHelper::SetPivot(rt, static_cast<PivotPresets>(c.preset));
        EXPECT_EQ(rt.pivot, c.pivot);
    }
}

// The field of view is 60 x round(1920 / w x h) / 1080. For 720x1280 that is 3413.33, rounded to
// 3413, which gives about 189.6; a half rounds to the even number, so 1084.5 becomes 1084. The
// match is 1 at 16:9 and 0 for the narrower shapes; 1280x723 is just under 16:9 and already counts
// as narrower.
TEST_F(LayoutTest, UIScaleAndCameraAdjustActOnceOnTheirFirstFrame) {
    struct Case {
        int w, h;
        float match, fov;
    };
    // Portrait follows the width; 16:9 landscape follows the height and keeps the view; 4:3 widens
    // it; 1920 / 1280 x 723 = 1084.5 goes to the even 1084.
    for (const Case c : {Case{720, 1280, 0, 60 * 3413.0f / 1080}, Case{1920, 1080, 1, 60},
                         Case{1440, 1080, 0, 60 * 1440.0f / 1080}, Case{1280, 723, 0, 60 * 1084.0f / 1080}}) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        auto& canvas = GameObject::Create("canvas");
        auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
        // 0.5 is neither of the expected values, so the check below proves that UIScale wrote the
        // match.
        scaler.matchWidthOrHeight = 0.5f;
        canvas.AddComponent<UIScale>();
        auto& cam = GameObject::Create("cam").AddComponent<engine::Camera>();
        cam.gameObject().AddComponent<CameraAdjust>();
        Frames(1);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match);
        EXPECT_NEAR(cam.fieldOfView, c.fov, 1e-3);
        // In the three landscape cases a second adjustment at this portrait size would change the
        // view to about 189.6, so an unchanged value shows that the component acted only once.
        engine::Screen::SetSize(1080, 1920);
        Frames(1);
        EXPECT_NEAR(cam.fieldOfView, c.fov, 1e-3);  // once only
        engine::Destroy(&canvas);
        engine::Destroy(&cam.gameObject());
    }
}
