#pragma once
// Delayed callbacks on a host object. Removes itself 5 s after its last pending call ran (3 s when
// it never got one); the host stays.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/OneDelayCall.hpp"

namespace game {

class FuctionDelayRun : public engine::Component {
  public:
    // Takes the host's FuctionDelayRun (adding one when it has none) and appends the call.
    static FuctionDelayRun& DelayCall(engine::GameObject& obj, float delayTime, std::function<void()> vcall);
    void AddDelayRun(std::function<void()> vcall, float delayTime);

    void Update() override;

    bool DestroyOnCallDone = true;
    float DestroyTime = 3;
    // Entries are held by pointer: a running call may append to this list.
    std::vector<std::unique_ptr<OneDelayCall>> delayCalls;
};

}  // namespace game
