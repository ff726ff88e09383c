/*
 * Turns linear progress into eased progress with closed-form curves. Evaluate clamps its input to
 * 0..1 first, so every branch, including the piecewise bounce helper, can assume that range.
 * Nothing is kept between calls except the list of curve names, built once on first request.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>

#include "engine/core/Math.hpp"

namespace engine {

namespace {
float OutBounce(float t) {
    // n equals d squared, so neighbouring arcs meet at 1: at t = 1/d the first gives n/d² = 1 and
    // the second 0.25 + 0.75 = 1. Changing one constant alone breaks the joins.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about -0.088, so results can leave 0..1.
            return t * t * ((back + 1) * t - back);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((back + 1) * u + back) + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // A value matching no case falls back to linear.
    return t;
}

const std::vector<std::string>& EaseNames() {
    static const std::vector<std::string> names = {
        "Linear",  "InSine",   "OutSine",    "InOutSine", "InQuad",  "OutQuad",  "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic", "InBack",    "OutBack", "OutBounce"};
    return names;
}

}  // namespace engine
