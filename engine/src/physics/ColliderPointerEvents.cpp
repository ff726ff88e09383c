/*
 * Turns the left mouse button into component hooks. A press picks the front collider under the
 * pointer and remembers it; the release goes to that same collider, wherever the pointer is by
 * then, and counts as a click only if the pointer is over it.
 */
#include "engine/physics/ColliderPointerEvents.hpp"

#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

namespace {

std::optional<Vec2> PointerInWorld() {
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->ScreenToWorldPoint(Input::mousePosition()).xy();
}

Collider2D* ColliderUnderPointer() {
    const auto world = PointerInWorld();
    if (!world) return nullptr;
    Collider2D* best = nullptr;
    for (Collider2D* c : Physics2D::OverlapPointAll(*world)) {
        if (!c->isActiveAndEnabled()) continue;
        // The smallest z wins: -1 beats 0. Equal depths keep the one returned first.
        if (!best || c->transform().position().z < best->transform().position().z) best = c;
    }
    return best;
}

template <class Hook>
void Send(Collider2D& collider, Hook hook) {
    // A hook may add components; walk a copy of the list as it was.
    std::vector<Ref<Component>> targets;
    for (const auto& c : collider.gameObject().components()) targets.emplace_back(c.get());
    // Looked up again before each call, so a component that an earlier hook removed or disabled is
    // skipped.
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->isActiveAndEnabled()) hook(*c);
}

}  // namespace

ColliderPointerEvents& ColliderPointerEvents::Ensure() {
    Engine& e = Engine::Get();
    e.GetOrAddSystem<InputSystem>();  // pointer state must be fresh before we read it
    return e.GetOrAddSystem<ColliderPointerEvents>();
}

void ColliderPointerEvents::BeginFrame() {
    if (Input::GetMouseButtonDown(0)) {
        // A press on empty space stores null, so its release sends nothing.
        pressed_ = ColliderUnderPointer();
        if (Collider2D* c = pressed_.get()) Send(*c, [](Component& t) { t.OnMouseDown(); });
    }
    if (Input::GetMouseButtonUp(0)) {
        // Cleared before any hook runs, so each press is released once.
        Ref<Collider2D> pressed = pressed_;
        pressed_.reset();
        Collider2D* c = pressed.get();
        if (!c || !c->isActiveAndEnabled()) return;
        Send(*c, [](Component& t) { t.OnMouseUp(); });
        const auto world = PointerInWorld();
        // Tested again because OnMouseUp may have destroyed or disabled the collider.
        if (pressed && pressed->isActiveAndEnabled() && world && pressed->OverlapPoint(*world))
            Send(*pressed, [](Component& t) { t.OnMouseUpAsButton(); });
    }
}

}  // namespace engine
