/*
 * Keeps the clocks of the animations playing on one armature. FadeIn adds a state and retires
 * others, Advance moves each state's position and fade and drops those that have faded out, and
 * Armature::UpdatePose reads weight() and currentTime() to make the pose. Events are appended to
 * the caller's list instead of being sent, so no handler can change the states while they are
 * walked. The states are owned here: a pointer from Play or FadeIn is dead once its state is
 * dropped.
 */
#include "engine/skeleton/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/skeleton/Armature.hpp"

namespace engine::skeleton {

namespace {
// A frame that jumps over more loops than this moves on without reporting each one.
constexpr unsigned kMaxLoopsPerStep = 1000;
}  // namespace

// Position within the current loop. A completed state reports the full duration, since the
// remainder would be 0: three loops of 2 seconds end at 6, and the pose would jump back to the
// first frame.
float AnimationState::currentTime() const {
    const float d = data_->duration;
    if (d <= 0) return 0;
    if (completed_) return d;
    return float(std::fmod(position_, double(d)));
}

// Rises from 0 to 1 while fading in, and falls from `fadeFrom_` to 0 while fading out. A state
// leaving from 0.6 with a quarter of its fade done weighs 0.45. Without a fade time the fade
// counts as finished.
float AnimationState::weight() const {
    const float p = fadeTime_ > 0 ? Clamp01(fadeProgress_) : 1.0f;
    return fadingOut_ ? fadeFrom_ * (1 - p) : p;
}

const std::vector<std::string>& Animation::animationNames() const {
    return armature_.data().animationNames;
}

AnimationData* Animation::GetAnimationData(std::string_view name) const {
    const auto& anims = armature_.data().animations;
    auto it = anims.find(name);
    return it == anims.end() ? nullptr : it->second.get();
}

// With no fade and mode All, this replaces whatever was playing, on each layer.
AnimationState* Animation::Play(std::string_view name, int playTimes) {
    return FadeIn(name, 0, playTimes, 0, "", AnimationFadeOutMode::All);
}

// An unknown name returns null and leaves the running states alone. A negative `playTimes` takes
// the count from the data; 0 means endless.
AnimationState* Animation::FadeIn(std::string_view name, float fadeInTime, int playTimes, int layer,
                                  std::string_view group, AnimationFadeOutMode mode) {
    const auto& anims = armature_.data().animations;
    auto it = anims.find(name);
    if (it == anims.end()) {
        log::Warn("armature {} has no animation \"{}\"", armature_.name(), name);
        return nullptr;
    }
    // Written as a negation so that NaN counts as no fade. Single cuts the others off at once even
    // when a fade time is given.
    const bool atOnce = !(fadeInTime > 0) || mode == AnimationFadeOutMode::Single;
    for (auto& s : states_) {
        bool out = false;
        switch (mode) {
            case AnimationFadeOutMode::None:
                break;
            case AnimationFadeOutMode::SameLayer:
                out = s->layer_ == layer;
                break;
            case AnimationFadeOutMode::SameGroup:
                out = s->group_ == group;
                break;
            case AnimationFadeOutMode::SameLayerAndGroup:
                out = s->layer_ == layer && s->group_ == group;
                break;
            case AnimationFadeOutMode::All:
            case AnimationFadeOutMode::Single:
                out = true;
                break;
        }
        if (!out) continue;
        if (atOnce) {
            // The entry is only emptied here; removing it now would upset the loop, so the nulls
            // are erased afterwards.
            s.reset();
        } else if (!s->fadingOut_) {
            // Must be read before the fields below change, as weight() depends on them. A state
            // caught halfway through its fade-in thus leaves from its present weight without a
            // jump. One already leaving keeps its own fade.
            s->fadeFrom_ = s->weight();
            s->fadingOut_ = true;
            s->fadeTime_ = fadeInTime;
            s->fadeProgress_ = 0;
        }
    }
    std::erase(states_, nullptr);

    auto st = std::make_unique<AnimationState>();
    st->data_ = it->second;
    st->layer_ = layer;
    st->group_ = std::string(group);
    st->playTimes_ = playTimes < 0 ? it->second->playTimes : unsigned(playTimes);
    st->fadeTime_ = atOnce ? 0 : fadeInTime;
    st->fadeProgress_ = atOnce ? 1 : 0;
    states_.push_back(std::move(st));
    lastName_ = std::string(name);
    // UpdatePose leaves slots alone that no animation keys, so they are first put back to their
    // setup look. Posing at once lets a draw before the next step show the new animation.
    armature_.ResetSlots();
    armature_.UpdatePose();
    return states_.back().get();
}

// An empty name stops every state.
void Animation::Stop(std::string_view name) {
    for (auto& s : states_)
        if (name.empty() || s->name() == name) s->Stop();
}

// Searched from the newest, since one animation can be present twice, fading out and in.
AnimationState* Animation::GetState(std::string_view name) const {
    for (auto it = states_.rbegin(); it != states_.rend(); ++it)
        if ((*it)->name() == name) return it->get();
    return nullptr;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->isPlaying(); });
}

void Animation::Advance(float seconds, std::vector<EventObject>& events) {
    const float dt = seconds * timeScale;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        const float sdt = dt * s.timeScale;
        // Fades run for stopped and completed states too, or they could never leave. They follow
        // the state's time scale: a 0.1 second step of a 0.5 second fade adds 0.2.
        if (s.fadeTime_ > 0 && s.fadeProgress_ < 1)
            s.fadeProgress_ = std::min(1.0f, s.fadeProgress_ + sdt / s.fadeTime_);
        if (!s.playing_ || s.completed_) continue;
        // A fading-out animation keeps moving but has nothing more to say.
        const bool quiet = s.fadingOut_;
        auto emit = [&](const char* type, std::string name, float time) {
            if (!quiet) events.push_back({type, std::move(name), s.name(), time, &armature_});
        };
        if (!s.started_) {
            s.started_ = true;
            emit(EventType::kStart, "", 0);
        }
        // A step of zero or less moves nothing, though the start event has already gone out.
        if (!(sdt > 0)) continue;
        const AnimationData& d = *s.data_;
        const float D = d.duration;
        const bool finite = s.playTimes_ > 0;
        // Without a length there are no loops to count and the divisions below are impossible. A
        // finite state completes on its first moving step.
        if (D <= 0) {
            for (const auto& e : d.events) emit(EventType::kFrameEvent, e.name, 0);
            if (finite) {
                s.loopsDone_ = s.playTimes_;
                s.completed_ = true;
                emit(EventType::kComplete, "", 0);
            }
            continue;
        }
        const double total = finite ? double(D) * s.playTimes_ : 0;
        const double prev = s.position_;
        double cur = prev + sdt;
        // An endless state that leaps too far keeps just the remainder: the phase stays right,
        // while the skipped loops are neither reported nor counted.
        if (!finite && (cur - prev) / D > kMaxLoopsPerStep) cur = prev + std::fmod(cur - prev, double(D));
        const bool completes = finite && cur >= total;
        if (completes) cur = total;
        // Every loop the step touches, in order: its frame events in [prev, cur), its end.
        auto firstLoop = unsigned(prev / D);
        const auto lastLoop = unsigned(std::min(cur / D, double(firstLoop + kMaxLoopsPerStep)));
        // With D = 1 and a step from 0.8 to 2.3 this visits loops 0, 1 and 2 and finds two loop
        // ends, at 1 and 2.
        for (unsigned k = firstLoop; k <= lastLoop; ++k) {
            const double base = double(k) * D;
            for (const auto& e : d.events) {
                const double g = base + e.time;
                // The end is left out so that an event on a step boundary fires once, in the step
                // that starts there.
                const bool inStep = g >= prev && g < cur;
                // After the last step nothing follows, so an event right at the end fires now. The
                // loop check matters: with two loops of 1 second, time 0 of loop 2 also falls on
                // 2, but that loop is never played.
                const bool atEnd = completes && g == cur && k + 1 == s.playTimes_;
                if (inStep || atEnd) emit(EventType::kFrameEvent, e.name, e.time);
            }
            const double end = base + D;
            if (end > prev && end <= cur) {
                ++s.loopsDone_;
                // The final loop's end is reported below, after the state is marked completed and
                // right before the complete event.
                if (!(completes && end == cur)) emit(EventType::kLoopComplete, "", D);
            }
        }
        s.position_ = cur;
        if (completes) {
            s.completed_ = true;
            // Set outright, because the walk above stops at the loop limit and may have counted
            // fewer.
            s.loopsDone_ = s.playTimes_;
            emit(EventType::kLoopComplete, "", D);
            emit(EventType::kComplete, "", D);
        }
    }
    // Faded-out states are done with.
    std::erase_if(states_, [](auto& s) { return s->fadingOut_ && s->weight() <= 0; });
}

}  // namespace engine::skeleton
