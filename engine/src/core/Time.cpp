/*
 * Reads the current engine's clock and config afresh on each call. With no current engine, times
 * and the frame count are 0, the time scale is 1 and the fixed step is 1/60.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

namespace {
const Engine::Clock* ClockOrNull() {
    Engine* e = Engine::Current();
    return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    auto* c = ClockOrNull();
    if (!c) return 0;
    // Inside a fixed step the delta is the configured step, scaled: 0.02 at time scale 0.5 gives
    // 0.01.
    return c->inFixedStep ? Engine::Current()->config().fixedDeltaTime * c->timeScale : c->deltaTime;
}
float Time::unscaledDeltaTime() {
    auto* c = ClockOrNull();
    return c ? c->unscaledDeltaTime : 0;
}
float Time::time() {
    auto* c = ClockOrNull();
    return c ? static_cast<float>(c->time) : 0;
}
float Time::unscaledTime() {
    auto* c = ClockOrNull();
    return c ? static_cast<float>(c->unscaledTime) : 0;
}
float Time::fixedDeltaTime() {
    Engine* e = Engine::Current();
    return e ? e->config().fixedDeltaTime : 1.0f / 60.0f;
}
std::int64_t Time::frameCount() {
    auto* c = ClockOrNull();
    return c ? c->frameCount : 0;
}
float Time::timeScale() {
    auto* c = ClockOrNull();
    return c ? c->timeScale : 1;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0; without an engine the call does nothing.
    if (Engine* e = Engine::Current()) e->clock().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace engine
