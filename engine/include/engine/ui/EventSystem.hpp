#pragma once
// Routes the primary pointer (button 0) to the UI at the start of each frame, after the input
// state: a press on a Button shows its pressed look, and a release over the same Button clicks it,
// unless the button sits in a ScrollRect and the pointer travelled more than `kDragThreshold`
// pixels (that press was a scroll).
// Also answers whether the pointer is over the UI, so world touches can ignore presses on it.
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Button;
class GameObject;
class Graphic;

class EventSystem final : public EngineSystem {
  public:
    static constexpr float kDragThreshold = 10;

    // The current engine's event system, added (after the input system) when missing.
    static EventSystem& Ensure();

    void BeginFrame() override;

    // True when a raycast-target graphic of an active canvas is under the pointer.
    static bool IsPointerOverGameObject();
    // The topmost raycast target at a screen point (canvases by sorting, then drawing order).
    static Graphic* RaycastGraphic(Vec2 screenPoint);
    static GameObject* Raycast(Vec2 screenPoint);

    // The button held down by the pointer, if any.
    Button* pressedButton() const;

  private:
    Ref<Button> pressed_;
    Vec2 pressedAt_;
};

}  // namespace engine
