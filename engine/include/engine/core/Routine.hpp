#pragma once
// Stepped routines on C++20 coroutines. A routine runs until its first wait when started, then is
// resumed by the engine once per frame (after Update) when its wait is over.
//
//   Routine Blink() { for (int i = 0; i < 3; ++i) { Flip(); co_await WaitForSeconds{0.2f}; } }
//   StartCoroutine(Blink());
#include <cstdint>
#include <functional>
#include <utility>
#include "engine/core/Portable.hpp"

namespace engine {

struct NextFrame {};  // resume next frame
struct WaitForSeconds {
    float seconds = 0;
};  // scaled time
struct WaitFrames {
    int frames = 1;
};
struct WaitUntil {
    std::function<bool()> ready;
};

class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until, Child };
        Wait wait = Wait::None;
        std::int64_t resumeFrame = 0;
        double resumeTime = 0;
        std::function<bool()> ready;
        Handle child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitFrames w);
        coro::suspend_always await_transform(WaitForSeconds w);
        coro::suspend_always await_transform(WaitUntil w);
        // Awaiting another routine runs it in place; this one resumes when it finishes.
        struct ChildAwait {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwait await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Resumes the routine if its wait is over; returns true once it has finished.
    bool Step();
    Handle release() { return std::exchange(h_, {}); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
