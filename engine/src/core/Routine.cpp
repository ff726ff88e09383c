/*
 * Runs coroutines that pause for frames, seconds, a condition or a nested routine. Each co_await
 * records in the promise what it waits for, and repeated calls to Step resume the coroutine once
 * that wait is over. While a parent waits on a nested routine, its promise holds the nested
 * handle.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {
const Engine::Clock& Now() {
    return Engine::Get().clock();
}
// The frame being run, or outside a frame the one that runs next.
std::int64_t CurrentFrame() {
    // With frameCount 10, NextFrame asks for frame 11 inside a frame and for frame 10 outside one.
    return Now().frameCount + (Engine::Get().inFrame() ? 0 : -1);
}
}  // namespace

// The error stops here, so the routine simply counts as finished and a parent waiting on it
// carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("routine stopped by an error: {}", e.what());
    } catch (...) {
        log::Error("routine stopped by an unknown error");
    }
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    resumeFrame = CurrentFrame() + 1;
    return {};
}
coro::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
    wait = Wait::Frame;
    resumeFrame = CurrentFrame() + (w.frames < 1 ? 1 : w.frames);
    return {};
}
coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    resumeTime = Now().time + w.seconds;
    return {};
}
coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    ready = std::move(w.ready);
    return {};
}
Routine::promise_type::ChildAwait Routine::promise_type::await_transform(Routine c) {
    Handle h = c.release();
    if (!h) return {true};
    h.resume();  // a nested routine starts at once, like the outer one did
    if (h.done()) {
        h.destroy();
        return {true};
    }
    wait = Wait::Child;
    child = h;
    return {false};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (!h_) return;
    // Destroy any nested routine chain first.
    Handle c = h_.promise().child;
    while (c) {
        // The promise lives inside the coroutine frame, so the next handle must be read before
        // destroy().
        Handle next = c.promise().child;
        c.destroy();
        c = next;
    }
    h_.destroy();
}

bool Routine::Step() {
    if (!h_ || h_.done()) return true;
    auto& p = h_.promise();
    switch (p.wait) {
        case promise_type::Wait::None:
            break;
        case promise_type::Wait::Frame:
            if (CurrentFrame() < p.resumeFrame) return false;
            break;
        case promise_type::Wait::Seconds:
            // The small tolerance keeps rounding in the clock from delaying the resume by another
            // step.
            if (Now().time + 1e-9 < p.resumeTime) return false;
            break;
        case promise_type::Wait::Until:
            if (p.ready && !p.ready()) return false;
            break;
        case promise_type::Wait::Child: {
            // Owns the child for this step only: a finished child is destroyed on leaving the
            // block, before the parent resumes, and an unfinished one is handed back by release().
            Routine child(p.child);
            p.child = {};
            if (!child.Step()) {
                p.child = child.release();
                return false;
            }
            break;
        }
    }
    // Cleared before resuming, because the next co_await inside resume() sets a new wait that must
    // survive.
    p.wait = promise_type::Wait::None;
    h_.resume();
    return h_.done();
}

}  // namespace engine
