#pragma once
// Frame time of the running Engine. Inside FixedUpdate, deltaTime() is the fixed step.
#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since the engine started
    static float unscaledTime();
    static float fixedDeltaTime();
    static std::int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine
