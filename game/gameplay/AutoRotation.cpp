/*
 * Adds a step of `rotate` degrees to the object's local rotation each frame once the delay has run
 * out. Two optional modes act on that step in turn: the wait mode shortens it to land on its limit
 * and times the pause, and the yoyo mode sums the steps and flips `rotate` for later frames. Start
 * makes both limits non-negative, because Update compares them with absolute values.
 */
#include "game/gameplay/AutoRotation.hpp"

#include <cmath>

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/util/MathHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(AutoRotation) {
    type.Field("rotate", &AutoRotation::rotate)
        .Field("delayTime", &AutoRotation::delayTime)
        .Field("IsWaitRotate", &AutoRotation::IsWaitRotate)
        .Field("MoveRoate", &AutoRotation::MoveRoate)
        .Field("WaitRotateLastTime", &AutoRotation::WaitRotateLastTime)
        .Field("IsYOYORotate", &AutoRotation::IsYOYORotate)
        .Field("YoyoRoate", &AutoRotation::YoyoRoate)
        .Field("YoyoRoate_left", &AutoRotation::YoyoRoate_left)
        .Field("Rotated", &AutoRotation::Rotated)
        .Field("WaitRotateLastTimeLeft", &AutoRotation::WaitRotateLastTimeLeft);
}

void AutoRotation::Start() {
    MoveRoate = std::fabs(MoveRoate);
    YoyoRoate = std::fabs(YoyoRoate);
}

void AutoRotation::Update() {
    const float dt = engine::Time::deltaTime();
    // The frame that uses up the delay still returns, so turning begins on the next one.
    if (delayTime > 0) {
        delayTime -= dt;
        return;
    }
    float a = rotate;
    if (IsWaitRotate) {
        // A full step is followed by the pause. Returning here also keeps the yoyo sum still, and
        // the frame that ends the pause does not turn yet.
        if (std::fabs(Rotated) >= MoveRoate) {
            WaitRotateLastTimeLeft -= dt;
            if (WaitRotateLastTimeLeft <= 0) Rotated = 0;
            return;
        }
        // With MoveRoate 90 and rotate 40, the steps are 40, 40 and then 10.
        if (std::fabs(a + Rotated) >= MoveRoate) {
            // End the step exactly on MoveRoate.
            a = static_cast<float>(MathHelper::GetSign(a)) * (MoveRoate - std::fabs(Rotated));
            WaitRotateLastTimeLeft = WaitRotateLastTime;
        }
        Rotated += a;
    }
    if (IsYOYORotate) {
        YoyoRoate_left += a;
        // The limit must be exceeded, and the step that exceeds it is still applied: with
        // YoyoRoate 10 and rotate 5, the flip comes on the third step, at 15 degrees.
        if (std::fabs(YoyoRoate_left) > YoyoRoate) {
            YoyoRoate_left = 0;
            rotate = -rotate;
        }
    }
    transform().SetLocalRotation(transform().localRotation() + a);
}

}  // namespace game
