/*
 * Turns collider pointer messages into button behaviour: a press or release swaps the picture,
 * optionally sets the scale and then runs its callback. A static initializer also registers a
 * wirer with CompmentHelper, so its general way of setting a button's click reaches these objects
 * too.
 */
#include "game/scenes/ObjectButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/ColliderPointerEvents.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/SpriteHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(ObjectButton) {
    type.Field("normalPath", &ObjectButton::normalPath)
        .Field("clickDownPath", &ObjectButton::clickDownPath)
        .Field("GrayPath", &ObjectButton::GrayPath)
        .Field("spr", &ObjectButton::spr)
        .Field("IsScaleType", &ObjectButton::IsScaleType)
        .Field("scaleRate", &ObjectButton::scaleRate);
}

namespace {
// SetButtonCall on an object button sets its click callback.
const bool kWired = [] {
    CompmentHelper::AddButtonWirer([](engine::GameObject& o, const std::function<void()>& callback) {
        auto* b = o.GetComponent<ObjectButton>();
        if (b) b->AddClick(callback);
        // Tells the helper whether this object was an object button; if not, nothing was set.
        return b != nullptr;
    });
    return true;
}();
}  // namespace

void ObjectButton::Awake() {
    engine::ColliderPointerEvents::Ensure();
}

void ObjectButton::Start() {
    // A renderer assigned in the scene data wins over the one on this object.
    if (!spr) spr = GetComponent<engine::SpriteRenderer>();
}

void ObjectButton::Swap(const std::string& path) {
    // An empty path keeps the picture as it is, so the pressed and grey looks are optional.
    if (spr && !path.empty()) SpriteHelper::ChangeTextrue(path, *spr);
}

void ObjectButton::OnMouseDown() {
    Swap(clickDownPath);
    // Press and release set absolute scales, so IsScaleType suits an object whose resting scale is
    // 1.
    if (IsScaleType) transform().SetLocalScale({scaleRate, scaleRate, 1});
    if (mouseDownCall) mouseDownCall();
}

void ObjectButton::Release() {
    Swap(normalPath);
    if (IsScaleType) transform().SetLocalScale({1, 1, 1});
    if (mouseUpCall) mouseUpCall();
}

void ObjectButton::OnMouseUp() {
    Release();
}

void ObjectButton::OnMouseUpAsButton() {
    // The look is restored and mouseUpCall runs before the click callback.
    Release();
    if (clickcall) clickcall();
}

void ObjectButton::AddDownUp(std::function<void()> down, std::function<void()> up) {
    mouseDownCall = std::move(down);
    mouseUpCall = std::move(up);
}

void ObjectButton::ClickEnable(bool value) {
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(value);
    SetGray(!value);
}

void ObjectButton::SetGray(bool gray) {
    // Changes the picture only; clicks are blocked through the collider in ClickEnable.
    Swap(gray ? GrayPath : normalPath);
}

}  // namespace game
