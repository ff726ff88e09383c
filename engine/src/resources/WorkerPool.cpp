/*
 * Runs queued tasks on a fixed set of threads. Submit appends to a queue under the mutex and wakes
 * one thread, which takes the front task in Run and calls it with the mutex released. Destruction
 * raises the stop flag, and joining returns once the queue has drained.
 */
#include "resources/WorkerPool.hpp"

#include <algorithm>

namespace engine::detail {

WorkerPool& WorkerPool::Shared() {
    // hardware_concurrency may return 0, which becomes -1 here and clamps to 1.
    static WorkerPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
    return pool;
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Queued tasks still run when stopping: their owners wait for them.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace engine::detail
