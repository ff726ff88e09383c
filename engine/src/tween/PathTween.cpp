/*
 * Moves a transform along a path of waypoints, starting from where the object stood when the path
 * was built. Build flattens the path into samples with a running length beside each, PointAt looks
 * up a position by distance, and ApplyAt adds easing and the yoyo direction before Place writes
 * the result. OnEnable registers the component with TweenSystem, whose LateFrame calls Step to
 * advance the delay, the time within the cycle and the cycle number. Play resumes a stopped path,
 * while a completed one needs Restart to move again.
 */
#include "engine/tween/PathTween.hpp"

#include <algorithm>

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

SHARDFALL_COMPONENT(PathTween) {
    type.Field("waypoints", &PathTween::waypoints)
        .Field("duration", &PathTween::duration)
        .Enum("pathType", &PathTween::pathType, {"Linear", "CatmullRom"})
        .Field("loops", &PathTween::loops)
        .Enum("loopType", &PathTween::loopType, {"Restart", "Yoyo"})
        .Field("delay", &PathTween::delay)
        .Enum("ease", &PathTween::ease, EaseNames())
        .Field("autoPlay", &PathTween::autoPlay)
        .Field("isLocal", &PathTween::isLocal)
        .Field("closed", &PathTween::closed);
}

namespace {
constexpr int kSamplesPerLeg = 16;
// Frame times summed in float fall a hair short of round durations; this much short still ends a cycle.
constexpr float kTimeSlack = 1e-4f;

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    auto f = [&](float a, float b, float c, float d) {
        return 0.5f *
               (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), f(p0.z, p1.z, p2.z, p3.z)};
}
}  // namespace

void PathTween::OnEnable() {
    TweenSystem::Get().Register(*this);
}

void PathTween::OnDisable() {
    // No new systems while the engine is being torn down.
    if (auto* e = Engine::Current())
        if (auto* s = e->GetSystem<TweenSystem>()) s->Unregister(*this);
}

// The built_ test leaves alone a path that code has already started, or started and then killed,
// before Start ran.
void PathTween::Start() {
    if (autoPlay && !built_) Play();
}

// The delay is loaded only with the first build, so Play after a Kill carries on with the delay
// and time that were left.
void PathTween::Play() {
    if (!built_) {
        Build(isLocal ? transform().localPosition() : transform().position());
        delayLeft_ = delay;
    }
    if (!complete_) playing_ = true;
}

// A path built earlier is reused, so it begins again from its original start even if the object
// has since been moved elsewhere. The object jumps there at once, before any delay has run.
void PathTween::Restart(bool includeDelay) {
    if (!built_) Build(isLocal ? transform().localPosition() : transform().position());
    elapsed_ = 0;
    cycle_ = 0;
    complete_ = false;
    playing_ = true;
    delayLeft_ = includeDelay ? delay : 0;
    Place(points_.front());
}

// Stops the path, and with `complete` first puts it where its last cycle ends. For a Yoyo of 2
// cycles the last index is 1, which runs backwards, so the object ends at the start of the path.
// The flags are set before onComplete runs, so a callback may call Restart without having its
// state overwritten.
void PathTween::Kill(bool complete) {
    if (complete && built_ && !complete_) {
        int cycles = CycleCount();
        // A forever loop has no last cycle: complete where the current one ends.
        int last = cycles < 0 ? cycle_ : cycles - 1;
        ApplyAt(duration, last);
    }
    playing_ = false;
    if (complete && built_ && !complete_) {
        complete_ = true;
        if (onComplete) onComplete();
    }
}

void PathTween::Build(Vec3 start) {
    points_.clear();
    points_.push_back(start);
    points_.insert(points_.end(), waypoints.begin(), waypoints.end());
    if (closed && points_.size() > 1) points_.push_back(start);
    samples_.clear();
    lengths_.clear();
    const std::size_t n = points_.size();
    // The first point is added once here and k starts at 1 below, so neighbouring legs do not
    // repeat their shared point. Three points give 1 + 2 * 16 = 33 samples.
    samples_.push_back(points_[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (int k = 1; k <= kSamplesPerLeg; ++k) {
            float t = float(k) / kSamplesPerLeg;
            if (pathType == PathType::Linear) {
                samples_.push_back(Vec3::Lerp(points_[i], points_[i + 1], t));
            } else {
                // End tangents mirror the neighbouring leg; a closed path wraps around.
                Vec3 p0 = i > 0 ? points_[i - 1]
                                : (closed && n > 2 ? points_[n - 2] : points_[0] * 2.0f - points_[1]);
                // In a closed path the last point repeats the start, so the wrapped neighbours are
                // n - 2 and 1. In an open one the missing point is mirrored: with ends at 4 and
                // then 6, p3 lies at 8.
                Vec3 p3 = i + 2 < n ? points_[i + 2]
                                    : (closed && n > 2 ? points_[1] : points_[n - 1] * 2.0f - points_[n - 2]);
                samples_.push_back(CatmullRom(p0, points_[i], points_[i + 1], p3, t));
            }
        }
    }
    // lengths_ runs parallel to samples_: entry i is the distance travelled from the start to
    // sample i.
    float total = 0;
    lengths_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        total += (samples_[i] - samples_[i - 1]).Length();
        lengths_.push_back(total);
    }
    built_ = true;
    elapsed_ = 0;
    cycle_ = 0;
    complete_ = false;
}

// Goes by distance, so long and short legs are covered at the same speed before easing. With
// lengths 0, 2, 6 a fraction of 0.5 is distance 3, a quarter of the way from sample 1 to sample 2.
// The clamp holds an ease that overshoots at the ends of the path.
Vec3 PathTween::PointAt(float fraction) const {
    if (samples_.empty()) return {};
    const float total = lengths_.back();
    if (total <= 0) return samples_.back();
    float d = Clamp01(fraction) * total;
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
    std::size_t i = std::size_t(it - lengths_.begin());
    if (i == 0) return samples_.front();
    if (i >= samples_.size()) return samples_.back();
    float span = lengths_[i] - lengths_[i - 1];
    float t = span > 0 ? (d - lengths_[i - 1]) / span : 0;
    return Vec3::Lerp(samples_[i - 1], samples_[i], t);
}

void PathTween::Place(Vec3 p) {
    if (isLocal)
        transform().SetLocalPosition(p);
    else
        transform().SetPosition(p);
}

void PathTween::ApplyAt(float cycleTime, int cycle) {
    float t = duration > 0 ? Clamp01(cycleTime / duration) : 1.0f;
    // Odd cycles of a Yoyo mirror the time before easing, so the way back retraces the way out.
    bool backwards = loopType == LoopType::Yoyo && cycle % 2 == 1;
    Place(PointAt(Evaluate(ease, backwards ? 1 - t : t)));
}

void PathTween::Step(float dt) {
    if (!playing_ || !built_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the end of the delay goes into the motion: 0.01 s left and a 0.016 s frame
        // give 0.006 s of movement.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    elapsed_ += dt;
    const int cycles = CycleCount();
    while (elapsed_ >= duration - kTimeSlack) {
        // The last cycle lands exactly on its end point. Returning straight after the callback
        // keeps the ApplyAt below from writing over what the callback did.
        if (cycles >= 0 && cycle_ + 1 >= cycles) {
            ApplyAt(duration, cycle_);
            playing_ = false;
            complete_ = true;
            if (onComplete) onComplete();
            return;
        }
        ++cycle_;
        if (duration <= 0) {
            // A zero-length cycle repeated forever would never end the frame.
            elapsed_ = 0;
            break;
        }
        elapsed_ = std::max(0.0f, elapsed_ - duration);
    }
    ApplyAt(elapsed_, cycle_);
}

}  // namespace engine
