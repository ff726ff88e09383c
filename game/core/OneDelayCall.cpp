/*
 * Advances a CoolTime and runs the stored callback in the update where it reports being cooled
 * down.
 */
#include "game/core/OneDelayCall.hpp"

#include <utility>

namespace game {

OneDelayCall::OneDelayCall(std::function<void()> vcall, float delayTime)
    : DelayTime(CoolTime(delayTime)), call(std::move(vcall)) {}

void OneDelayCall::Update(float deltaTime) {
    if (IsRemoved || !DelayTime) return;
    DelayTime->Update(deltaTime);
    if (!DelayTime->IsColdDown()) return;
    Invoke();
    IsRemoved = true;
    DelayTime.reset();
    // Frees whatever the callback captured, even while the entry itself lives on.
    call = nullptr;
}

void OneDelayCall::Invoke() {
    if (call) call();
}

}  // namespace game
