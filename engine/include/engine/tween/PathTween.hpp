#pragma once
// Moves its object along authored waypoints: from where the object stands when it starts, through
// each waypoint, over `duration` seconds at an even speed along the path (the ease shapes progress).
// Loops restart from the first point or go back and forth (yoyo); `loops` -1 repeats forever.
// Advanced by the TweenSystem after LateUpdate; a path tween pending destroy no longer moves.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

enum class PathType { Linear, CatmullRom };
enum class LoopType { Restart, Yoyo };

class PathTween final : public Component {
  public:
    std::vector<Vec3> waypoints;  // world positions (local ones with `isLocal`)
    float duration = 1;
    PathType pathType = PathType::Linear;
    int loops = 1;  // cycles to play; -1 forever; 0 counts as 1
    LoopType loopType = LoopType::Restart;
    float delay = 0;  // before the first cycle only
    Ease ease = Ease::Linear;
    bool autoPlay = true;
    bool isLocal = false;
    bool closed = false;  // the path returns to its start point
    std::function<void()> onComplete;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts from the object's current position (the path is fixed from then on).
    void Play();
    void Pause() { playing_ = false; }
    // Back to the path's first point and playing again; the start delay only when asked.
    void Restart(bool includeDelay = false);
    // Stops for good (until Restart); `complete` first jumps to where the last cycle ends.
    void Kill(bool complete = false);

    bool isPlaying() const { return playing_; }
    bool isComplete() const { return complete_; }
    // The point at `fraction` (0..1) of the path's length; the path must have been started.
    Vec3 PointAt(float fraction) const;
    const std::vector<Vec3>& pathPoints() const { return points_; }

    // Internal: one step of scaled time (from the TweenSystem).
    void Step(float dt);

  private:
    void Build(Vec3 start);
    void ApplyAt(float cycleTime, int cycle);
    void Place(Vec3 p);
    int CycleCount() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }

    std::vector<Vec3> points_;    // start + waypoints (+ start when closed)
    std::vector<Vec3> samples_;   // dense points along the path
    std::vector<float> lengths_;  // cumulative length at each sample
    float delayLeft_ = 0;
    float elapsed_ = 0;
    int cycle_ = 0;
    bool built_ = false;
    bool playing_ = false;
    bool complete_ = false;
};

}  // namespace engine
