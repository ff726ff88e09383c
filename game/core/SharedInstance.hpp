#pragma once
// The live instance of a class that other threads reach (loggers, I/O threads, socket clients). The
// pointer is read and used under one lock, so a producer never races the main thread's teardown of it.
// A slot either borrows an instance the scene owns (Claim, Set, Release) or owns one it makes on
// first use (GetOrCreate, Destroy).
#include <memory>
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

    // The instance, made (and owned by the slot) if there is none.
    T& GetOrCreate() {
        std::lock_guard lock(mutex_);
        if (!instance_) {
            owned_ = std::make_unique<T>();
            instance_ = owned_.get();
        }
        return *instance_;
    }
    // Destroys the instance the slot made, outside the lock: its teardown may run callbacks that
    // reach for the slot again.
    void Destroy() {
        std::unique_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::move(owned_);
            if (old && instance_ == old.get()) instance_ = nullptr;
        }
    }

  private:
    mutable std::mutex mutex_;
    T* instance_ = nullptr;
    std::unique_ptr<T> owned_;
};

}  // namespace game
