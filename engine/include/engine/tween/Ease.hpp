#pragma once
// Easing curves for tweens: progress in [0, 1] in, eased progress out (Back may overshoot).
#include <string>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);
// Names in enum order, as templates write them ("OutQuad").
const std::vector<std::string>& EaseNames();

}  // namespace engine
