#include "game/debug/DebugObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/ThreadHelper.hpp"

namespace game {

namespace {
// Guards the instance against a logging thread racing the main thread's teardown.
std::mutex g_instanceLock;
DebugObject* g_instance = nullptr;
const engine::StaticReset g_reset([] {
    std::lock_guard lock(g_instanceLock);
    g_instance = nullptr;
});
}  // namespace

SHARDFALL_COMPONENT(DebugObject) {}

DebugObject* DebugObject::instance() {
    std::lock_guard lock(g_instanceLock);
    return g_instance;
}

void DebugObject::Log(const std::string& message) {
    std::lock_guard lock(g_instanceLock);
    if (g_instance) g_instance->ShowLog(message);
}

void DebugObject::ShowLog(const std::string& message) {
    {
        std::lock_guard lock(lock_);
        messageList_.push_back(message);
        while (messageList_.size() > kMaxMessages) messageList_.erase(messageList_.begin());
        std::string text;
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
    {
        std::lock_guard lock(g_instanceLock);
        if (g_instance && g_instance != this) {
            engine::Destroy(&gameObject());
            return;
        }
        g_instance = this;
    }
    engine::DontDestroyOnLoad(&gameObject());
}

void DebugObject::OnDestroy() {
    std::lock_guard lock(g_instanceLock);
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace game
