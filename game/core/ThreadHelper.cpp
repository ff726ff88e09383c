/*
 * Collects callbacks under a lock and runs them from Update(). Start() claims the shared slot,
 * through which RunInMainThread() reaches this instance until OnDestroy() releases it. A drain
 * runs the plain actions before those with a message, whatever order they were queued in.
 */
#include "game/core/ThreadHelper.hpp"

#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/SharedInstance.hpp"

namespace game {

namespace {
SharedInstance<ThreadHelper> g_instance;
const engine::StaticReset g_reset([] { g_instance.Reset(); });
}  // namespace

SHARDFALL_COMPONENT(ThreadHelper) {}

ThreadHelper* ThreadHelper::instance() {
    return g_instance.get();
}

void ThreadHelper::RunInMainThread(std::function<void()> action) {
    // Queues while the slot's lock is held, so the instance cannot be released midway. Locks are
    // taken in the order slot, then lock_.
    g_instance.With([&](ThreadHelper& helper) { helper.AddRunINMainThread(std::move(action)); });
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
    // A second helper takes its whole host object down; the first keeps the slot.
    if (!g_instance.Claim(this)) {
        engine::Destroy(&gameObject());
        return;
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
    // Does nothing for a rejected duplicate, since it never held the slot.
    g_instance.Release(this);
}

}  // namespace game
