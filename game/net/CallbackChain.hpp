#pragma once
// A thread-safe list of callbacks: added and removed by id, called in the order they were added.
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace game {

template <class... Args>
class CallbackChain {
  public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        std::lock_guard lock(lock_);
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Remove(int id) {
        std::lock_guard lock(lock_);
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const {
        std::lock_guard lock(lock_);
        return entries_.empty();
    }
    // Calls outside the lock, so a callback may add or remove callbacks. A callback that throws is
    // reported and the others still run: the caller is a reader that must go on reading.
    void operator()(Args... args) const {
        std::vector<Entry> copy;
        {
            std::lock_guard lock(lock_);
            copy = entries_;
        }
        for (auto& e : copy) {
            try {
                e.fn(args...);
            } catch (const std::exception& error) {
                engine::log::Error("socket callback failed: {}", error.what());
            } catch (...) {
                engine::log::Error("socket callback failed with a non-standard exception");
            }
        }
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace game
