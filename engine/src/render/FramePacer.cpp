/*
 * Turns clock readings into frame steps: Tick gives the nominal step on the first call or after a
 * pause, otherwise the elapsed time held between zero and maxDelta_.
 */
#include "engine/render/FramePacer.hpp"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double targetRate, double maxDelta) : target_(1.0 / targetRate), maxDelta_(maxDelta) {}

float FramePacer::Tick(double now) {
    double dt = target_;
    if (started_ && !paused_) dt = std::clamp(now - last_, 0.0, maxDelta_);
    started_ = true;
    paused_ = false;
    last_ = now;
    return static_cast<float>(dt);
}

double FramePacer::Remaining(double start, double now) const {
    return std::max(0.0, target_ - (now - start));
}

}  // namespace engine
