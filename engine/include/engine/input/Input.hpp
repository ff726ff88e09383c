#pragma once
// Pointer and key state of the frame, read the same way everywhere:
//   if (Input::GetMouseButtonDown(0)) Fire(Input::mousePosition());
// Positions are game-area pixels from the lower left corner (Screen::width() x Screen::height(),
// 720x1280 headless). Events from the window, or injected by tests and the headless bot, are
// applied at the start of the next frame; a press and release in the same frame are spread over
// two frames so neither is lost. The first finger of a touch screen drives button 0.
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class Key { A, Escape, Space, Count };

class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vec3 mousePosition();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);

    // Queue input for the next frame (adds the InputSystem to the current engine if missing).
    static void InjectPointer(bool down, Vec2 position, int button = 0);
    static void InjectPointerMove(Vec2 position);
    // The finger that drives the pointer (button 0) going down or up.
    static void InjectTouch(long long fingerId, bool down, Vec2 position);
    // The first touch: the finger on the screen now (or that lifted this frame), if any.
    static bool touchActive();
    static long long touchFingerId();
    static void InjectKey(Key key, bool down);
};

class InputSystem final : public EngineSystem {
  public:
    void BeginFrame() override;
};

}  // namespace engine
