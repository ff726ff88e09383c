#pragma once
// An asio io_context run by one worker thread for the lifetime of this object. Sockets and timers
// are touched only on that thread; other threads hand work to it with Post or Run.
#include "game/net/AsioConfig.hpp"  // before any asio header

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace game {

class IoThread {
  public:
    IoThread();
    ~IoThread();
    IoThread(const IoThread&) = delete;
    IoThread& operator=(const IoThread&) = delete;

    asio::io_context& context() { return io_; }
    bool InThisThread() const;
    // Queues `fn`; false once stopping.
    bool Post(std::function<void()> fn);
    // Runs `fn` on the worker and waits for it (inline when already there); false once stopping.
    bool Run(const std::function<void()>& fn);
    // Lets queued work finish, then joins the worker. Idempotent.
    void Stop();

  private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::mutex lock_;
    bool accepting_ = true;
    std::thread thread_;
    std::atomic<std::thread::id> id_;
};

}  // namespace game
