#pragma once
// The live instance of a component that other threads reach (loggers, I/O threads). The pointer is
// read and used under one lock, so a producer never races the main thread's teardown of it.
#include <mutex>

namespace game {

template <class T>
class SharedInstance {
  public:
    T* get() const {
        std::lock_guard lock(mutex_);
        return instance_;
    }
    // Runs `use` on the instance, if there is one, while holding the lock.
    template <class F>
    void With(F&& use) const {
        std::lock_guard lock(mutex_);
        if (instance_) use(*instance_);
    }
    // Takes the slot unless another instance holds it.
    bool Claim(T* self) {
        std::lock_guard lock(mutex_);
        if (instance_ && instance_ != self) return false;
        instance_ = self;
        return true;
    }
    void Set(T* self) {
        std::lock_guard lock(mutex_);
        instance_ = self;
    }
    void Release(const T* self) {
        std::lock_guard lock(mutex_);
        if (instance_ == self) instance_ = nullptr;
    }
    void Reset() { Set(nullptr); }

  private:
    mutable std::mutex mutex_;
    T* instance_ = nullptr;
};

}  // namespace game
