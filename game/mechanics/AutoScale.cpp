/*
 * Scales an object evenly in x and y between two sizes after an optional wait. Start picks the two
 * ends from mode, applies the first and blocks slicing. Update runs the wait and the ramp, allows
 * slicing when the end size is reached, and then stops or rewinds for another run.
 */
#include "game/mechanics/AutoScale.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/Slicer2D.hpp"

namespace game {

SHARDFALL_COMPONENT(AutoScale) {
    type.Enum("mode", &AutoScale::mode, {"MinToMax", "MaxToMin"})
        .Field("WaiteTime", &AutoScale::WaiteTime)
        .Field("minScale", &AutoScale::minScale)
        .Field("maxScale", &AutoScale::maxScale)
        .Field("time", &AutoScale::time)
        .Field("timeLeft", &AutoScale::timeLeft)
        .Field("isTriggerStart", &AutoScale::isTriggerStart)
        .Enum("endState", &AutoScale::endState, {"Stop", "Restart"})
        .Field("EndWaitTime", &AutoScale::EndWaitTime)
        .Field("startScale", &AutoScale::startScale)
        .Field("endScale", &AutoScale::endScale);
}

void AutoScale::Apply(float s) {
    transform().SetLocalScale(engine::Vec3{s, s, 0});
}

void AutoScale::SetSliceable(bool on) {
    if (auto* s = GetComponent<engine::slicing::Slicer2D>()) s->SetEnabled(on);
}

void AutoScale::SetBodySimulate(bool simulate) {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->simulated = simulate;
}

void AutoScale::Start() {
    startScale = mode == AutoScaleMode::MaxToMin ? maxScale : minScale;
    endScale = mode == AutoScaleMode::MaxToMin ? minScale : maxScale;
    Apply(startScale);
    // The starting scale is already applied, so a triggered object holds that size until the
    // component is enabled.
    if (isTriggerStart) SetEnabled(false);
    SetSliceable(false);
}

void AutoScale::Update() {
    const float dt = engine::Time::deltaTime();
    if (WaiteTime > 0) {
        WaiteTime -= dt;
        return;
    }
    timeLeft += dt;
    // timeLeft counts up from 0, and a time of 0 gives 1 without dividing, so the end scale
    // applies at once. From 1 to 3 over 2 s, 0.5 s in gives 1 + 2 * 0.25 = 1.5.
    const float r = time > 0 ? timeLeft / time : 1.0f;
    if (r < 1) {
        Apply(startScale + (endScale - startScale) * r);
        return;
    }
    Apply(endScale);
    SetSliceable(true);
    if (endState == AutoScaleEndState::Stop) {
        SetEnabled(false);
    } else {
        // A restart jumps back to the first size in the same frame and holds it for EndWaitTime
        // before the next ramp.
        Apply(startScale);
        timeLeft = 0;
        WaiteTime = EndWaitTime;
    }
}

}  // namespace game
