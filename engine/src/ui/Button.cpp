/*
 * Keeps a button's look in step with its state and runs its click listeners. Awake falls back to a
 * Graphic on the same object when no target is set, and makes sure there is an EventSystem. State
 * changes and each Update go through ApplyLook, which works out the tint and sprite afresh from
 * `interactable` and pressed_.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"

namespace engine {

SHARDFALL_COMPONENT(Button) {
    type.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedSprite", &Button::pressedSprite);
}

// A listener added during the call first runs at the next Invoke, and one removed during it still
// runs this time. Empty listeners are skipped.
void ClickEvent::Invoke() {
    // A copy: a listener may add or clear listeners.
    auto listeners = listeners_;
    for (auto& l : listeners)
        if (l) l();
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    EventSystem::Ensure();
    ApplyLook();
}

void Button::OnDisable() {
    // Drops a press in progress, so the button does not look held when it is enabled again.
    pressed_ = false;
    ApplyLook();
}

void Button::Update() {
    // Templates and code may flip `interactable` directly.
    ApplyLook();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    ApplyLook();
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Being disabled takes priority over being pressed.
    g->SetTint(!interactable ? disabledColor : (pressed_ ? pressedColor : normalColor));
    // Other kinds of Graphic have no sprite to swap and get just the tint.
    if (auto* image = dynamic_cast<Image*>(g))
        image->SetOverrideSprite(pressed_ && interactable && !pressedSprite.empty() ? pressedSprite
                                                                                    : std::string());
}

}  // namespace engine
