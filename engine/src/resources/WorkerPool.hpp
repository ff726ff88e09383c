#pragma once
// Internal to engine/resources: a few threads for background loading (reading, parsing,
// decoding). Tasks run in the order given; they must not touch the scene or the caches that the
// main thread owns.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

class WorkerPool {
  public:
    // The process's pool, started on first use: one thread fewer than the machine's cores, at
    // least 1 and at most 4, so the main thread keeps a core.
    static WorkerPool& Shared();

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(std::function<void()> task);
    int threadCount() const { return static_cast<int>(threads_.size()); }

  private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::detail
