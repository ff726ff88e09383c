/*
 * Runs timed shakes and scalings of transforms and steps the registered PathTweens. ShakePosition
 * and ScaleTo fill in a tween from the target's present state and pass it to TweenSystem, which
 * owns it and returns a handle holding its id. LateFrame advances the tweens, writes their values
 * and finishes those whose time is up. Killing a tween only marks it dead; it leaves the list at
 * the end of LateFrame, so loops by index stay valid while callbacks run. Kills and queries look
 * the system up without creating it, whereas starting a tween creates it if needed.
 */
#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/PathTween.hpp"

namespace engine {

// Base of the tweens the system owns. Both `dead` and an emptied target stop a tween, and
// LateFrame then drops it.
struct TweenSystem::Tween {
    virtual ~Tween() = default;
    // Writes the value at `elapsed` seconds (clamped to the duration).
    virtual void Apply(Transform& t, float elapsed) = 0;
    std::uint64_t id = 0;
    Ref<Transform> target;
    float duration = 0;
    float elapsed = 0;
    std::function<void()> onComplete;
    bool dead = false;
};

namespace {

// Frame times summed in float fall a hair short of round durations; this much short still ends a tween.
constexpr float kTimeSlack = 1e-4f;

struct ScaleTween final : TweenSystem::Tween {
    Vec3 from, to;
    Ease ease = Ease::OutQuad;
    void Apply(Transform& t, float e) override {
        // Callers pass at most the duration. The test avoids dividing by zero and sends a
        // zero-length tween straight to its end value.
        float k = duration > 0 ? Evaluate(ease, e / duration) : 1.0f;
        t.SetLocalScale(Vec3::Lerp(from, to, k));
    }
};

// Moves in straight legs from one offset to the next, which needs at least two offsets. Positions
// are written as origin plus offset, so other changes to x and y during the shake are overwritten.
struct ShakeTween final : TweenSystem::Tween {
    Vec3 origin;
    std::vector<Vec2> offsets;  // first and last are zero
    bool snapping = false;
    void Apply(Transform& t, float e) override {
        const std::size_t legs = offsets.size() - 1;
        // The whole part of f picks the leg and the fraction is the way along it: 60% through 4
        // legs gives 2.4, so leg 2 at 0.4.
        float f = duration > 0 ? Clamp01(e / duration) * float(legs) : float(legs);
        // At the very end f equals legs; the limit keeps the last leg with a fraction of 1, which
        // lands on the final zero offset.
        std::size_t i = std::min(legs - 1, std::size_t(f));
        Vec2 o = Vec2::Lerp(offsets[i], offsets[i + 1], f - float(i));
        if (snapping) o = {std::round(o.x), std::round(o.y)};
        t.SetLocalPosition({origin.x + o.x, origin.y + o.y, origin.z});
    }
};

}  // namespace

bool TweenHandle::IsActive() const {
    auto* e = Engine::Current();
    auto* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    return s && id && s->IsActive(id);
}

void TweenHandle::Kill(bool complete) const {
    auto* e = Engine::Current();
    if (auto* s = e ? e->GetSystem<TweenSystem>() : nullptr) s->Kill(id, complete);
}

// The resting place is read now, and the shake ends by writing it back.
TweenHandle Tweens::ShakePosition(Transform& target, const ShakeSettings& s) {
    auto tween = std::make_unique<ShakeTween>();
    tween->target = &target;
    tween->duration = std::max(0.0f, s.duration);
    tween->origin = target.localPosition();
    tween->snapping = s.snapping;
    // One leg per shake: vibrato shakes a second, at least one, each heading roughly back the
    // way the last one came so the object judders about its place rather than drifting.
    const int legs = std::max(1, int(std::lround(float(std::max(0, s.vibrato)) * tween->duration)));
    auto& rng = Engine::Get().random();
    // The distribution needs its low end no higher than its high end, so randomness must not be
    // negative.
    std::uniform_real_distribution<float> full(0.0f, 360.0f), stray(-s.randomness, s.randomness);
    float angle = full(rng);
    tween->offsets.push_back({});
    // Fills the points between the two zero offsets. A vibrato of 10 over 0.5 s makes 5 legs, so 4
    // points; with fadeOut and strength 1 they lie 0.8, 0.6, 0.4 and 0.2 from the origin.
    for (int k = 1; k < legs; ++k) {
        float strength = s.fadeOut ? s.strength * (1.0f - float(k) / float(legs)) : s.strength;
        tween->offsets.push_back(Vec2{strength, 0}.Rotated(angle));
        angle = angle - 180.0f + stray(rng);
    }
    tween->offsets.push_back({});
    return TweenSystem::Get().Add(std::move(tween));
}

// The starting scale is read at the call, not when the first step runs. A zero or negative
// duration gives a tween that reaches `to` and completes on its first step.
TweenHandle Tweens::ScaleTo(Transform& target, Vec3 to, float duration, Ease ease,
                            std::function<void()> onComplete) {
    auto tween = std::make_unique<ScaleTween>();
    tween->target = &target;
    tween->duration = std::max(0.0f, duration);
    tween->from = target.localScale();
    tween->to = to;
    tween->ease = ease;
    tween->onComplete = std::move(onComplete);
    return TweenSystem::Get().Add(std::move(tween));
}

// Returns how many tweens and playing paths were stopped. Paths are components kept apart from the
// system's tweens, so they are searched for on the target's own object.
int Tweens::Kill(Transform& target, bool complete) {
    auto* e = Engine::Current();
    auto* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    int n = s ? s->Kill(target, complete) : 0;
    for (PathTween* p : target.gameObject().GetComponents<PathTween>())
        if (p->isPlaying()) {
            p->Kill(complete);
            ++n;
        }
    return n;
}

bool Tweens::IsTweening(const Transform& target) {
    auto* e = Engine::Current();
    auto* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    if (s && s->HasTweens(target)) return true;
    for (PathTween* p : target.gameObject().GetComponents<PathTween>())
        if (p->isPlaying()) return true;
    return false;
}

TweenSystem& TweenSystem::Get() {
    return Engine::Get().GetOrAddSystem<TweenSystem>();
}

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// Nothing is written to the target here; its first value comes when LateFrame reaches the tween.
TweenHandle TweenSystem::Add(std::unique_ptr<Tween> tween) {
    tween->id = nextId_++;
    TweenHandle h{tween->id};
    tweens_.push_back(std::move(tween));
    return h;
}

bool TweenSystem::IsActive(std::uint64_t id) const {
    // Killed tweens stay listed until LateFrame removes them, so finding the id is not enough.
    for (auto& t : tweens_)
        if (t->id == id) return !t->dead && bool(t->target);
    return false;
}

namespace {
// `dead` is set before the callback, so a callback that kills its own tween returns at the first
// test and onComplete runs once at most. If the target is gone the value is skipped, but a
// completing kill still calls onComplete.
void Finish(TweenSystem::Tween& t, bool complete) {
    if (t.dead) return;
    t.dead = true;
    if (!complete) return;
    if (Transform* tr = t.target.get()) t.Apply(*tr, t.duration);
    if (t.onComplete) t.onComplete();
}
}  // namespace

void TweenSystem::Kill(std::uint64_t id, bool complete) {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]->id == id) Finish(*tweens_[i], complete);
}

int TweenSystem::Kill(const Transform& target, bool complete) {
    int n = 0;
    // By index: a completion callback may start new tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // The list holds pointers, so this reference stays good even if a callback adds a tween
        // and the vector reallocates.
        Tween& t = *tweens_[i];
        if (!t.dead && t.target.get() == &target) {
            Finish(t, complete);
            ++n;
        }
    }
    return n;
}

bool TweenSystem::HasTweens(const Transform& target) const {
    for (auto& t : tweens_)
        if (!t->dead && t->target.get() == &target) return true;
    return false;
}

void TweenSystem::Register(PathTween& path) {
    for (auto& p : paths_)
        if (p.get() == &path) return;
    paths_.push_back(&path);
}

// Also clears out references that have become empty.
void TweenSystem::Unregister(const PathTween& path) {
    std::erase_if(paths_, [&](const Ref<PathTween>& p) { return !p || p.get() == &path; });
}

// Paths step before tweens, so when a path and a shake move the same transform, the shake writes
// last. A tween added by a path's callback is in the list before it is counted below, and so steps
// in this same frame.
void TweenSystem::LateFrame() {
    const float dt = Time::deltaTime();
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        PathTween* p = paths_[i].get();
        if (p && p->isActiveAndEnabled() && !p->IsDestroyPending() && !p->gameObject().IsDestroyPending())
            p->Step(dt);
    }
    std::erase_if(paths_, [](const Ref<PathTween>& p) { return !p; });

    // By index: completion callbacks may add tweens, which start stepping next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        Transform* tr = t.target.get();
        // A tween whose target has vanished ends here without calling onComplete.
        if (t.dead || !tr) {
            t.dead = true;
            continue;
        }
        // While the target awaits destruction the tween is frozen: it neither advances nor
        // completes.
        if (tr->gameObject().IsDestroyPending()) continue;
        t.elapsed += dt;
        if (t.elapsed >= t.duration - kTimeSlack) {
            Finish(t, true);
        } else {
            t.Apply(*tr, t.elapsed);
        }
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

}  // namespace engine
