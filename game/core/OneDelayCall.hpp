#pragma once
// One pending call of a FuctionDelayRun.
#include <functional>
#include <optional>

#include "game/core/CoolTime.hpp"

namespace game {

class OneDelayCall {
  public:
    OneDelayCall(std::function<void()> vcall, float delayTime);

    // Advances the wait; when it is over, runs the call once and marks this entry removed.
    void Update(float deltaTime);
    void Invoke();

    bool IsRemoved = false;
    std::optional<CoolTime> DelayTime;
    std::function<void()> call;
};

}  // namespace game
