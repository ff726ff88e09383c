#pragma once
// Outside-service clients post their callbacks here; they run on the main thread during the next
// frame (after LateUpdate), so a callback never runs inside the call that caused it.
#include <functional>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine::sdk {

// Main thread. Needs a current Engine; without one the callback is dropped with a log line.
void PostCallback(std::function<void()> callback);

// The engine system that runs the posted callbacks.
class CallbackSystem final : public EngineSystem {
  public:
    void LateFrame() override;
    std::vector<std::function<void()>> queue;
};

}  // namespace engine::sdk
