/*
 * OnTouchDown sets a pressed flag, OnTouchUp clicks only while it is set, and LateUpdate clears it
 * on release, once Update has had its chance to click.
 */
#include "game/scenes/WorldTouchAble.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/input/Input.hpp"

namespace game {

SHARDFALL_COMPONENT(WorldTouchAble) {}

void WorldTouchAble::OnTouchDown() {
    _IsTouchDown = true;
    onDown.Invoke();
}

void WorldTouchAble::OnTouchUp() {
    if (_IsTouchDown) onClick.Invoke();
}

void WorldTouchAble::BackToNormal() {
    _IsTouchDown = false;
    onBackToNormal.Invoke();
}

void WorldTouchAble::LateUpdate() {
    if (engine::Input::GetMouseButtonUp(0)) BackToNormal();
}

}  // namespace game
