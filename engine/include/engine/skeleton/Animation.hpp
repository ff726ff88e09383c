#pragma once
// The animation controller of an armature: plays and cross-fades named animations in layers and
// groups, with play counts, and reports "start", "loopComplete", "complete" and "frameEvent".
//
// Play counts: -1 uses the count stored in the animation's data (which may be written, and is
// shared by every armature built from that data); 0 loops for ever and never completes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.hpp"

namespace engine::skeleton {

class Armature;

namespace EventType {
inline constexpr const char* kStart = "start";
inline constexpr const char* kLoopComplete = "loopComplete";
inline constexpr const char* kComplete = "complete";
inline constexpr const char* kFrameEvent = "frameEvent";
}  // namespace EventType

// What an animation reports: its kind (`type`), and for frame events the event's `name`.
struct EventObject {
    std::string type;
    std::string name;
    std::string animationName;
    float time = 0;  // the animation's local time of the event
    Armature* armature = nullptr;
};

// Which playing animations a fade-in fades out.
enum class AnimationFadeOutMode { None, SameLayer, SameGroup, SameLayerAndGroup, All, Single };

class AnimationState {
  public:
    const std::string& name() const { return data_->name; }
    const AnimationData& data() const { return *data_; }
    int layer() const { return layer_; }
    const std::string& group() const { return group_; }
    unsigned playTimes() const { return playTimes_; }
    unsigned currentPlayTimes() const { return loopsDone_; }
    float currentTime() const;  // local time in the loop, seconds
    // The fade weight: rises from 0 to 1 over a fade-in, falls to 0 over a fade-out.
    float weight() const;
    bool isFadingOut() const { return fadingOut_; }
    bool isCompleted() const { return completed_; }
    bool isPlaying() const { return playing_ && !completed_; }
    float timeScale = 1;
    void Stop() { playing_ = false; }
    void Resume() { playing_ = true; }

  private:
    friend class Animation;
    friend class Armature;
    std::shared_ptr<AnimationData> data_;
    int layer_ = 0;
    std::string group_;
    unsigned playTimes_ = 1;
    double position_ = 0;  // seconds since the first loop began (double: event times stay exact)
    unsigned loopsDone_ = 0;
    bool playing_ = true, completed_ = false, started_ = false;
    float fadeTime_ = 0, fadeProgress_ = 1, fadeFrom_ = 1;
    bool fadingOut_ = false;
};

class Animation {
  public:
    // The armature's animation names in data order, and the (writable, shared) data by name.
    const std::vector<std::string>& animationNames() const;
    AnimationData* GetAnimationData(std::string_view name) const;

    // Switches to `name` at once, stopping every other animation. Null (and one log line) for a
    // name the armature lacks; the playing animations are then left alone.
    AnimationState* Play(std::string_view name, int playTimes = -1);
    // Fades `name` in over `fadeInTime` seconds on a layer and in a group, fading out what `mode`
    // selects over the same time (0 or less switches at once).
    AnimationState* FadeIn(std::string_view name, float fadeInTime, int playTimes = -1, int layer = 0,
                           std::string_view group = "",
                           AnimationFadeOutMode mode = AnimationFadeOutMode::SameLayerAndGroup);
    // Stops `name` where it is, or every animation for "".
    void Stop(std::string_view name = "");

    AnimationState* GetState(std::string_view name) const;  // the newest state of that animation
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
    bool isPlaying() const;
    const std::string& lastAnimationName() const { return lastName_; }
    float timeScale = 1;

  private:
    friend class Armature;
    explicit Animation(Armature& armature) : armature_(armature) {}
    void Advance(float seconds, std::vector<EventObject>& events);
    Armature& armature_;
    std::vector<std::unique_ptr<AnimationState>> states_;  // oldest first
    std::string lastName_;
};

}  // namespace engine::skeleton
