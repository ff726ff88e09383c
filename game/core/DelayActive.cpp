/*
 * Counts a delay down and then applies whichever targets are set: one object to show, one
 * component to enable, one object to destroy. The static factories put the timer on an object of
 * its own through MakeCarrier and return that object, while a component placed by a template sits
 * on an existing object. Update does the work once and ends in clear, which removes the timer.
 */
#include "game/core/DelayActive.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

// `script` is set from code only: a reference to "any component" cannot say in a template which one.
SHARDFALL_COMPONENT(DelayActive) {
    type.Field("delayTime", &DelayActive::delayTime)
        .Field("activeObj", &DelayActive::activeObj)
        .Field("destroyObj", &DelayActive::destroyObj)
        .Field("IsNeedDestroyObj", &DelayActive::IsNeedDestroyObj);
}

DelayActive& DelayActive::MakeCarrier(float delayTime) {
    auto& d = engine::GameObject::Create("DelayActive").AddComponent<DelayActive>();
    d.delayTime = delayTime;
    // The carrier exists only for the timer, so clear may destroy the whole object; without this
    // flag it removes just the component.
    d.IsNeedDestroyObj = true;
    return d;
}

engine::GameObject* DelayActive::setDelayActive(float delayTime, engine::GameObject* vactiveObj) {
    auto& d = MakeCarrier(delayTime);
    // The target is hidden at once, not when the time is up. With a null target the carrier still
    // waits out its delay and then goes away.
    if (vactiveObj) vactiveObj->SetActive(false);
    d.activeObj = vactiveObj;
    return &d.gameObject();
}

engine::GameObject* DelayActive::setDelayEnable(float delayTime, engine::Component* vscript) {
    auto& d = MakeCarrier(delayTime);
    if (vscript) vscript->SetEnabled(false);
    d.script = vscript;
    return &d.gameObject();
}

engine::GameObject* DelayActive::setDelayDestroy(float delayTime, engine::GameObject* vdestroyObj) {
    auto& d = MakeCarrier(delayTime);
    d.destroyObj = vdestroyObj;
    return &d.gameObject();
}

void DelayActive::Update() {
    // Destruction does not take effect at once, so Update may come round again after clear; this
    // keeps the work from being done twice.
    if (IsDestroyPending()) return;
    delayTime -= engine::Time::deltaTime();
    if (delayTime > 0) return;
    // The target may have been destroyed during the wait; the reference then yields null and the
    // step is skipped.
    if (auto* o = activeObj.get()) o->SetActive(true);
    if (auto* s = script.get()) s->SetEnabled(true);
    if (auto* o = destroyObj.get()) engine::Destroy(o);
    clear();
}

void DelayActive::clear() {
    activeObj.reset();
    destroyObj.reset();
    if (IsNeedDestroyObj)
        engine::Destroy(&gameObject());
    else
        engine::Destroy(this);
}

}  // namespace game
