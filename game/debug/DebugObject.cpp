/*
 * Collects messages under a lock and leaves their display to the main thread. Log reaches the live
 * instance, ShowLog stores the line and queues a task, and that task passes the text to the
 * callback. Start claims the single instance slot and OnDestroy gives it up.
 */
#include "game/debug/DebugObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/SharedInstance.hpp"
#include "game/core/ThreadHelper.hpp"

namespace game {

namespace {
SharedInstance<DebugObject> g_instance;
const engine::StaticReset g_reset([] { g_instance.Reset(); });
}  // namespace

SHARDFALL_COMPONENT(DebugObject) {}

DebugObject* DebugObject::instance() {
    return g_instance.get();
}

void DebugObject::Log(const std::string& message) {
    g_instance.With([&](DebugObject& debug) { debug.ShowLog(message); });
}

void DebugObject::ShowLog(const std::string& message) {
    {
        std::lock_guard lock(lock_);
        messageList_.push_back(message);
        while (messageList_.size() > kMaxMessages) messageList_.erase(messageList_.begin());
        std::string text;
        // Every line gets a leading break, so "a" and "b" give "\na\nb".
        for (auto& m : messageList_) text += "\n" + m;
        debugTextString_ = std::move(text);
    }
    // The task runs on the main thread, where the object may already be gone.
    engine::Ref<DebugObject> self(this);
    ThreadHelper::RunInMainThread([self] {
        if (auto* d = self.get()) d->ShowMessage();
    });
}

void DebugObject::ShowMessage() {
    // Copied under the lock but shown without holding it, so a callback that logs again does not
    // deadlock on lock_.
    std::string text = debugTextString();
    if (debugText) debugText(text);
}

std::string DebugObject::debugTextString() const {
    std::lock_guard lock(lock_);
    return debugTextString_;
}

std::vector<std::string> DebugObject::MessageList() const {
    std::lock_guard lock(lock_);
    return messageList_;
}

void DebugObject::Start() {
    if (!g_instance.Claim(this)) {
        // A failed claim removes the whole object, not just this component.
        engine::Destroy(&gameObject());
        return;
    }
    engine::DontDestroyOnLoad(&gameObject());
}

void DebugObject::OnDestroy() {
    g_instance.Release(this);
}

}  // namespace game
