#include "game/core/ThreadHelper.hpp"

#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"

namespace game {

namespace {
// Guards the instance pointer against a producer thread racing the main thread's teardown.
std::mutex g_instanceLock;
ThreadHelper* g_instance = nullptr;
const engine::StaticReset g_reset([] {
    std::lock_guard lock(g_instanceLock);
    g_instance = nullptr;
});
}  // namespace

SHARDFALL_COMPONENT(ThreadHelper) {}

ThreadHelper* ThreadHelper::instance() {
    std::lock_guard lock(g_instanceLock);
    return g_instance;
}

void ThreadHelper::RunInMainThread(std::function<void()> action) {
    std::lock_guard lock(g_instanceLock);
    if (g_instance) g_instance->AddRunINMainThread(std::move(action));
}

void ThreadHelper::AddRunINMainThread(std::function<void()> action) {
    std::lock_guard lock(lock_);
    actionList.push_back(std::move(action));
    IsNeedCheckUpdate = true;
}

void ThreadHelper::AddRunINMainThreadWithMessage(std::function<void(const std::string&)> vaction,
                                                 std::string message) {
    std::lock_guard lock(lock_);
    actionWithmessageList.emplace_back(std::move(vaction), std::move(message));
    IsNeedCheckUpdate = true;
}

void ThreadHelper::Start() {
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

void ThreadHelper::Update() {
    std::vector<std::function<void()>> actions;
    std::vector<ActionWithOnePar> withMessage;
    {
        std::lock_guard lock(lock_);
        if (!IsNeedCheckUpdate) return;
        actions.swap(actionList);
        withMessage.swap(actionWithmessageList);
        IsNeedCheckUpdate = false;
    }
    for (auto& a : actions)
        if (a) a();
    for (auto& a : withMessage) a.Invoke();
}

void ThreadHelper::OnDestroy() {
    std::lock_guard lock(g_instanceLock);
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace game
