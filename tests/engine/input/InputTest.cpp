/*
 * Feeds pointer and key events into Input by hand, runs frames, and reads back what game code
 * would see in each one. Injected events wait until the next frame, and a press and release of the
 * same button or key are spread over two frames so that neither is lost. The remaining tests need
 * no engine: they check the arithmetic that fits the game area into a window, maps window points
 * into it, and turns clock readings into frame times.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/render/FramePacer.hpp"
#include "engine/render/Viewport.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
using InputTest = EngineTest;

// The three states of button 0 in the order down, up, held, so that one comparison checks a whole
// frame.
struct Seen {
    bool down, up, held;
    bool operator==(const Seen&) const = default;
};
Seen Now() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0)};
}
}  // namespace

TEST_F(InputTest, QuickTapIsDownOneFrameAndUpTheNext) {
    // Both events arrive before one frame, yet the release is held back to the next. Each frame
    // also shows the position of its own event: (100, 200) first, then (110, 210).
    Input::InjectPointer(true, {100, 200});
    Input::InjectPointer(false, {110, 210});
    Frames(1);
    EXPECT_EQ(Now(), (Seen{true, false, true}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 200, 0}));
    Frames(1);
    EXPECT_EQ(Now(), (Seen{false, true, false}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{110, 210, 0}));
    Frames(1);
    EXPECT_EQ(Now(), (Seen{false, false, false}));
}

TEST_F(InputTest, HeldPressFollowsMovesAndRepeatsAreNoNewPress) {
    Input::InjectPointer(true, {1, 1});
    Frames(1);
    Input::InjectPointerMove({5, 6});
    // The repeat still moves the pointer, so the frame ends at (7, 8) and not at (5, 6).
    Input::InjectPointer(true, {7, 8});  // a second down while held is no new press
    Frames(1);
    EXPECT_EQ(Now(), (Seen{false, false, true}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{7, 8, 0}));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));  // out of range reads as up
}

TEST_F(InputTest, KeyADownOnlyInItsFrame) {
    Input::InjectKey(Key::A, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
    // As with a quick tap, only the first change is applied in this frame: the key reads as up,
    // and the new press shows one frame later.
    Input::InjectKey(Key::A, false);
    Input::InjectKey(Key::A, true);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(Key::A));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
}

TEST(ViewportTest, GameAreaTakesEveryPhoneAndTabletShapeWhole) {
    struct Case {
        int w, h;
        Viewport want;
    };
    // Shapes from 3:4 to 9:21 fill the window. At 1000x1000 the width is cut to 1000 * 3 / 4 =
    // 750, leaving bars of 125; at 900x2520 the height is cut to 900 * 21 / 9 = 2100, leaving bars
    // of 210. A zero width gives an empty area, while 1x1 keeps one pixel.
    for (auto [w, h, want] :
         {Case{720, 1280, {0, 0, 720, 1280}}, Case{1080, 2340, {0, 0, 1080, 2340}},
          Case{1080, 2520, {0, 0, 1080, 2520}}, Case{1536, 2048, {0, 0, 1536, 2048}},
          Case{450, 1000, {0, 0, 450, 1000}},
          Case{1000, 1000, {125, 0, 750, 1000}},  // wider than 3:4: bars on the sides
          Case{1920, 1080, {555, 0, 810, 1080}}, Case{900, 2520, {0, 210, 900, 2100}},  // taller than 9:21
          Case{0, 500, {}}, Case{1, 1, {0, 0, 1, 1}}})
        EXPECT_EQ(FitGameArea(w, h), want) << w << "x" << h;
}

TEST(ViewportTest, WindowPointsMapToGamePixelsFromLowerLeft) {
    Viewport area{219, 0, 562, 1000};
    // Window y runs down and game y runs up, so 999 becomes 1000 - 999 = 1. The right edge is
    // exclusive: 219 + 562 = 781 is already on the bar.
    EXPECT_EQ(WindowToGame(area, {219, 999}), (Vec2{0, 1}));
    EXPECT_EQ(WindowToGame(area, {500, 0}), (Vec2{281, 1000}));
    EXPECT_FALSE(WindowToGame(area, {218, 500}));  // on the bar
    EXPECT_FALSE(WindowToGame(area, {781, 500}));
}

TEST(FramePacerTest, RealTimeCappedAndResetAfterPause) {
    FramePacer pacer(60, 0.1);
    EXPECT_FLOAT_EQ(pacer.Tick(100.0), 1.0f / 60);  // first frame: the target time
    EXPECT_FLOAT_EQ(pacer.Tick(100.02), 0.02f);
    EXPECT_FLOAT_EQ(pacer.Tick(105.0), 0.1f);  // a stall is capped
    pacer.Pause();
    EXPECT_FLOAT_EQ(pacer.Tick(200.0), 1.0f / 60);  // the pause itself is not game time
    EXPECT_FLOAT_EQ(pacer.Tick(199.0), 0.0f);       // a clock going back gives no negative time
    // Ten milliseconds of a 16.7 ms frame are used up, so about 6.7 ms remain; a frame that
    // overran has 0 left, not a negative wait.
    EXPECT_NEAR(pacer.Remaining(10.0, 10.01), 1.0 / 60 - 0.01, 1e-9);
    EXPECT_EQ(pacer.Remaining(10.0, 10.5), 0.0);
}
