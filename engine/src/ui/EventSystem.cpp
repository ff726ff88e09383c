/*
 * Finds the topmost graphic under a screen point by asking the root canvases from front to back,
 * and turns mouse button 0 into Button clicks. BeginFrame keeps the button under a press in
 * pressed_ and decides at release whether that press was a click. Mouse state is polled, so
 * InputSystem has to run first, which is why Ensure adds it before this system.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace engine {

EventSystem& EventSystem::Ensure() {
    Engine& e = Engine::Get();
    // Systems run in the order they were added: pointer state must be fresh before we read it.
    e.GetOrAddSystem<InputSystem>();
    return e.GetOrAddSystem<EventSystem>();
}

Graphic* EventSystem::RaycastGraphic(Vec2 screenPoint) {
    std::vector<Canvas*> roots;
    const auto& all = Canvas::All();
    // Walking backwards lists newer canvases first, and the stable sort keeps that order for equal
    // keys.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && !(*it)->IsDestroyPending() && (*it)->isRootCanvas())
            roots.push_back(*it);
    // Drawn last is on top: search from the highest sorting down, and among equals from the
    // newest canvas, which is drawn after the older ones.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayerValue() != b->sortingLayerValue())
            return a->sortingLayerValue() > b->sortingLayerValue();
        return a->sortingOrder > b->sortingOrder;
    });
    for (Canvas* c : roots)
        if (Graphic* g = c->Raycast(screenPoint)) return g;
    return nullptr;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) {
    Graphic* g = RaycastGraphic(screenPoint);
    return g ? &g->gameObject() : nullptr;
}

Button* EventSystem::pressedButton() const {
    return pressed_.get();
}

bool EventSystem::IsPointerOverGameObject() {
    return RaycastGraphic(Input::mousePosition().xy()) != nullptr;
}

namespace {
// The graphic hit may be a child of the button, such as a label, so the search climbs the parents.
Button* ButtonAt(Vec2 p) {
    GameObject* hit = EventSystem::Raycast(p);
    return hit ? hit->GetComponentInParent<Button>() : nullptr;
}
}  // namespace

void EventSystem::BeginFrame() {
    const Vec2 p = Input::mousePosition().xy();
    if (Input::GetMouseButtonDown(0)) {
        if (Button* old = pressed_.get()) old->SetPressed(false);
        pressed_.reset();
        Button* b = ButtonAt(p);
        if (b && b->isActiveAndEnabled() && b->interactable) {
            pressed_ = b;
            pressedAt_ = p;
            b->SetPressed(true);
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        Button* b = pressed_.get();
        // Cleared before onClick runs, so a handler that asks for pressedButton() gets null.
        pressed_.reset();
        if (b) {
            b->SetPressed(false);
            // Distance matters only inside a ScrollRect; elsewhere a long drag that ends on the
            // same button still clicks.
            const bool scrolled = Vec2::Distance(p, pressedAt_) > kDragThreshold &&
                                  b->gameObject().GetComponentInParent<ScrollRect>();
            if (!scrolled && ButtonAt(p) == b && b->isActiveAndEnabled() && b->interactable)
                b->onClick.Invoke();
        }
    }
}

}  // namespace engine
