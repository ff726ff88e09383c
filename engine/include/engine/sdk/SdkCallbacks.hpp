#pragma once
// Outside-service clients post their callbacks here; they run on the main thread during the next
// frame (after LateUpdate), so a callback never runs inside the call that caused it.
#include <functional>

namespace engine::sdk {

// Main thread. Needs a current Engine; without one the callback is dropped with a log line.
void PostCallback(std::function<void()> callback);

}  // namespace engine::sdk
