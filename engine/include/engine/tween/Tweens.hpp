#pragma once
// Tweens on transforms, advanced with scaled time after LateUpdate (the TweenSystem's LateFrame):
//   Tweens::ShakePosition(level.transform(), {.duration = 1.2f, .strength = 1, .vibrato = 19});
//   Tweens::Kill(label.transform());            // stop where it is
//   Tweens::ScaleTo(label.transform(), {1, 1, 1}, 0.15f);
// A finished tween removes itself; one whose transform is destroyed is dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Transform;
class PathTween;

struct ShakeSettings {
    float duration = 1;
    float strength = 1;     // largest offset in local units
    int vibrato = 10;       // shakes per second
    float randomness = 90;  // degrees the next direction may stray from straight back
    bool snapping = false;  // offsets rounded to whole units
    bool fadeOut = true;    // strength falls to 0 over the duration
};

// Names a tween made through Tweens; it reads as inactive once the tween has finished or was killed.
struct TweenHandle {
    std::uint64_t id = 0;
    bool IsActive() const;
    void Kill(bool complete = false) const;
    explicit operator bool() const { return IsActive(); }
};

class Tweens {
  public:
    // Shakes the local position in the x/y plane around where it is now, and puts it back at the end.
    static TweenHandle ShakePosition(Transform& target, const ShakeSettings& settings);
    // Scales from the current local scale to `to` over `duration` seconds.
    static TweenHandle ScaleTo(Transform& target, Vec3 to, float duration, Ease ease = Ease::OutQuad,
                               std::function<void()> onComplete = {});
    // Stops every tween of the transform, its path tweens included; `complete` jumps each to its
    // end first. Returns how many were stopped.
    static int Kill(Transform& target, bool complete = false);
    static bool IsTweening(const Transform& target);
};

class TweenSystem final : public EngineSystem {
  public:
    static TweenSystem& Get();  // of the current engine, added when missing
    void LateFrame() override;

    struct Tween;
    TweenHandle Add(std::unique_ptr<Tween> tween);
    bool IsActive(std::uint64_t id) const;
    void Kill(std::uint64_t id, bool complete);
    int Kill(const Transform& target, bool complete);
    bool HasTweens(const Transform& target) const;
    void Register(PathTween& path);
    void Unregister(const PathTween& path);

    TweenSystem();
    ~TweenSystem() override;

  private:
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<Ref<PathTween>> paths_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
