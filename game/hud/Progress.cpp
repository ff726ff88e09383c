/*
 * Works through stepList from the front, one step at a time, and removes its own object at the
 * end.
 */
#include "game/hud/Progress.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"

namespace game {

SHARDFALL_COMPONENT(Progress) {}

void GameProgressStep::RunStepOver() {
    if (complite_) complite_->Invoke();
}

void Progress::Update() {
    // Steps already over are passed in the same frame; the first unfinished one gets a single
    // UpdateStep.
    while (!stepList.empty()) {
        GameProgressStep& step = *stepList.front();
        PlayingStepName = step.stepName;
        if (!step.IsStepOver()) {
            step.UpdateStep();
            return;
        }
        // The handler runs while its step still heads the list, so it must not remove that step or
        // insert one before it.
        step.RunStepOver();
        stepList.erase(stepList.begin());
    }
    if (complite_) complite_->Invoke();
    SetEnabled(false);
    engine::Destroy(&gameObject());
}

}  // namespace game
