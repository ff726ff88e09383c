/*
 * Turns pointer presses and releases into calls on the WorldTouchAble objects under the pointer.
 * Update asks UnderPointer afresh for each event, so press and release may hit different objects;
 * each object's own pressed flag decides whether a release counts as a click.
 */
#include "game/scenes/WorldTouchEvent.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/scenes/WorldTouchAble.hpp"

namespace game {

SHARDFALL_COMPONENT(WorldTouchEvent) {}

namespace {
const engine::StaticReset kReset([] { WorldTouchEvent::instance = nullptr; });
}  // namespace

void WorldTouchEvent::Start() {
    instance = this;
    engine::EventSystem::Ensure();
}

void WorldTouchEvent::OnDestroy() {
    // A newer instance may have taken over by now, and its pointer must survive.
    if (instance == this) instance = nullptr;
}

std::vector<WorldTouchAble*> WorldTouchEvent::UnderPointer() {
    std::vector<WorldTouchAble*> out;
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return out;
    const engine::Vec2 world = cam->ScreenToWorldPoint(engine::Input::mousePosition()).xy();
    // Overlapping objects all receive the touch, not just the front one.
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(world))
        if (auto* t = c->GetComponent<WorldTouchAble>()) out.push_back(t);
    return out;
}

void WorldTouchEvent::Update() {
    using engine::Input;
    // The primary pointer is the first touch on a touch screen, so its UI test covers both.
    if (Input::GetMouseButtonDown(0) && !engine::EventSystem::IsPointerOverGameObject())
        for (WorldTouchAble* t : UnderPointer()) t->OnTouchDown();
    // A release over the UI sends no OnTouchUp, yet the objects still return to normal through
    // their own LateUpdate.
    if (Input::GetMouseButtonUp(0) && !engine::EventSystem::IsPointerOverGameObject())
        for (WorldTouchAble* t : UnderPointer()) t->OnTouchUp();
}

void WorldTouchEvent::SetButtonsToNormal() {
    for (WorldTouchAble* t : UnderPointer()) t->BackToNormal();
}

}  // namespace game
