/*
 * Sends finger and key events through SDL's queue, so the path from the window's event polling to
 * Input is tested as a whole. A test pushes events, calls Pump() to poll them and run one frame,
 * then reads Input. One finger at a time owns the pointer; others are ignored until it has lifted.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/render/Window.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Fingers pushed through SDL's own queue into an offscreen window of 360x640 (a 9:16 game area
// the size of the window).
class TouchInputTest : public EngineTest {
  protected:
    // Skipping here keeps the test body from running without a window. SDL's queue is shared by
    // the whole process, so events left from opening the window or from earlier tests are flushed
    // before any are pushed.
    void SetUp() override {
        std::string error;
        window_ = Window::Open({.width = 360, .height = 640, .offscreen = true}, error);
        if (!window_) GTEST_SKIP() << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine().AddSystem<InputSystem>();
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, measured from the top
    // left.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // Polling has to come before the frame, otherwise the frame would run without the events just
    // pushed.
    void Pump() {
        window_->PollEvents();
        Frames(1);
    }
    std::unique_ptr<Window> window_;
};

}  // namespace

TEST_F(TouchInputTest, TheFirstFingerDrivesThePointerAndOthersAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::touchActive());
    EXPECT_EQ(Input::touchFingerId(), 7);
    // 0.25 * 360 = 90 across. Down the window it is 0.25 * 640 = 160 from the top, which is 640 -
    // 160 = 480 from the bottom.
    EXPECT_NEAR(Input::mousePosition().x, 90, 1);
    EXPECT_NEAR(Input::mousePosition().y, 480, 1);  // from the lower left

    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger: no press, no move
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Pump();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::mousePosition().x, 90, 1);

    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    // The move and the lift share one frame, and the pointer still ends where the finger left: 0.5
    // * 360 = 180.
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::mousePosition().x, 180, 1);
    EXPECT_EQ(Input::touchFingerId(), 7);  // still readable in the frame it lifted
    Pump();
    EXPECT_FALSE(Input::touchActive());

    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);  // the next first finger may be any
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchFingerId(), 8);
}

TEST_F(TouchInputTest, AndroidBackIsEscape) {
    Key(SDL_SCANCODE_AC_BACK, true);
    Pump();
    // The enum needs its namespace here because the fixture's own Key() hides the name.
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Escape));
    Key(SDL_SCANCODE_AC_BACK, false);
    Pump();
    EXPECT_FALSE(Input::GetKey(engine::Key::Escape));
}
