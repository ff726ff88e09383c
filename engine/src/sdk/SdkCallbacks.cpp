#include "engine/sdk/SdkCallbacks.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine::sdk {

void CallbackSystem::LateFrame() {
    // Callbacks posted while these run wait for the next frame.
    std::vector<std::function<void()>> due;
    due.swap(queue);
    for (auto& cb : due) cb();
}

void PostCallback(std::function<void()> callback) {
    Engine* e = Engine::Current();
    if (!e) {
        log::Warn("sdk: a callback was posted with no engine running; dropped");
        return;
    }
    e->GetOrAddSystem<CallbackSystem>().queue.push_back(std::move(callback));
}

}  // namespace engine::sdk
