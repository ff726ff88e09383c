/*
 * Moves an image's fill from where it stands to a new target. SetTargetRate records both ends and
 * sets the timers; Update lets the delay run out before it advances the slide.
 */
#include "game/hud/BarSlowChange.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(BarSlowChange) {
    type.Field("BarIMG", &BarSlowChange::BarIMG)
        .Field("MaxChangeTime", &BarSlowChange::MaxChangeTime)
        .Field("DelayRate", &BarSlowChange::DelayRate);
}

void BarSlowChange::Start() {
    if (!BarIMG) BarIMG = GetComponent<engine::Image>();
}

void BarSlowChange::SetTargetRate(float t) {
    _targetRate = t;
    if (!BarIMG) return;
    // From 0.25 to 0.75 with MaxChangeTime 2, d is 0.5 and the slide takes 1 s; a DelayRate of 0.5
    // puts a wait of 0.5 s before it.
    const float d = std::abs(BarIMG->fillAmount - t);
    if (DelayRate > 0) delayTimeCD.ResetCoolTime(DelayRate * d * MaxChangeTime, 0);
    ChangeTime.ResetCoolTime(d * MaxChangeTime, 0);
    _startRate = BarIMG->fillAmount;
}

void BarSlowChange::Update() {
    if (!BarIMG) {
        SetEnabled(false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (DelayRate > 0) {
        delayTimeCD.Update(dt);
        if (!delayTimeCD.IsColdDown()) return;
    }
    if (BarIMG->fillAmount == _targetRate) return;
    // The last step sets the exact target, so that the equality test above can end the work.
    ChangeTime.Update(dt);
    if (ChangeTime.IsColdDown())
        BarIMG->SetFillAmount(_targetRate);
    else
        BarIMG->SetFillAmount(_startRate + (_targetRate - _startRate) * ChangeTime.GetRate());
}

}  // namespace game
