#pragma once
// Moves work from other threads onto the main thread. Queueing may happen on any thread; the queue
// is drained once per frame on the main thread.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/ActionWithOnePar.hpp"

namespace game {

class ThreadHelper : public engine::Component {
  public:
    // Queues `action` on the live instance; dropped when there is none. Any thread.
    static void RunInMainThread(std::function<void()> action);
    static ThreadHelper* instance();

    // Any thread.
    void AddRunINMainThread(std::function<void()> action);
    void AddRunINMainThreadWithMessage(std::function<void(const std::string&)> vaction, std::string message);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Both queues and the flag are guarded by `lock_`; the drain moves them out and runs them
    // after releasing it, so entries queued meanwhile run on a later frame.
    std::mutex lock_;
    std::vector<ActionWithOnePar> actionWithmessageList;
    std::vector<std::function<void()>> actionList;
    bool IsNeedCheckUpdate = false;
};

}  // namespace game
