/*
 * Runs an io_context on one worker thread, which the work guard keeps alive while the queue is
 * empty. Post queues a function, Run also waits for it, and Stop refuses new work, releases the
 * guard and lets the worker finish what was accepted.
 */
#include "game/net/IoThread.hpp"

#include <asio/post.hpp>

#include <future>

#include "engine/core/Log.hpp"

namespace game {

IoThread::IoThread() : work_(asio::make_work_guard(io_)) {
    thread_ = std::thread([this] {
        // Stored before run(), so InThisThread is already right in the first handler.
        id_ = std::this_thread::get_id();
        // A handler that throws must not take the process down with it.
        for (;;) {
            try {
                io_.run();
                return;
            } catch (const std::exception& e) {
                engine::log::Error("socket exception:{}", e.what());
            } catch (...) {
                engine::log::Error("socket exception: a non-standard exception");
            }
        }
    });
}

IoThread::~IoThread() {
    Stop();
}

bool IoThread::InThisThread() const {
    return id_.load() == std::this_thread::get_id();
}

bool IoThread::Post(std::function<void()> fn) {
    // Held across the check and the post, so work accepted before Stop is queued before the guard
    // goes.
    std::lock_guard lock(lock_);
    if (!accepting_) return false;
    asio::post(io_, std::move(fn));
    return true;
}

bool IoThread::Run(const std::function<void()>& fn) {
    if (InThisThread()) {
        fn();
        return true;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    if (!Post([&] {
            try {
                fn();
            } catch (...) {
                // Wakes the caller even when fn throws; the exception goes on to the worker loop,
                // which logs it, and Run still returns true.
                done.set_value();
                throw;
            }
            done.set_value();
        }))
        return false;
    finished.wait();
    return true;
}

void IoThread::Stop() {
    {
        std::lock_guard lock(lock_);
        if (!accepting_) return;
        accepting_ = false;
    }
    work_.reset();
    if (!thread_.joinable()) return;
    if (InThisThread())
        thread_.detach();  // stopped from its own handler: it ends when the queue does
    else
        thread_.join();
}

}  // namespace game
