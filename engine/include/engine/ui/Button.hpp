#pragma once
// A clickable UI element: a press and a release both on it (any movement between) call its
// click listeners in the order they were added. While held, its target graphic is tinted with
// `pressedColor` (and an Image target shows `pressedSprite` when one is given); a button that is
// not interactable is tinted with `disabledColor` and never clicks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Graphic;

class ClickEvent {
  public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void Invoke();

  private:
    std::vector<std::function<void()>> listeners_;
};

class Button final : public Component {
  public:
    ClickEvent onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the Graphic on the same object when unset
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string pressedSprite;  // resource path shown while held ("" keeps the picture)

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    bool isPressed() const { return pressed_; }
    void SetInteractable(bool on);
    // Internal: from the EventSystem.
    void SetPressed(bool pressed);

  private:
    void ApplyLook();
    bool pressed_ = false;
};

}  // namespace engine
