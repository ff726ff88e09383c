#pragma once
// Plays named clip states on layer 0: each clip listed in `clips` is a state named after the
// clip's "name" (or its file name). Play restarts a state from its start (or from a normalised
// time); a clip that does not loop holds its last frame. Sampled in Update with scaled time.
//   animator.Play("show");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

struct AnimationClip;

class Animator final : public Component {
  public:
    std::vector<std::string> clips;  // resource paths of the clips ("Anim/Show")
    std::string defaultState;        // played on the first frame ("" plays nothing)
    float speed = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    // `layer` 0 (or -1 for the default layer); false (and a log line) for an unknown state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void Stop() { current_ = nullptr; }
    bool HasState(std::string_view state);

    const std::string& currentState() const;
    bool isPlaying() const;        // a state is running (a held last frame of a clip is not)
    float normalizedTime() const;  // of the current state: 0 at its start, 1 at its end
    // Samples the current state at its current time (also done every Update).
    void Sample();

  private:
    void LoadStates();
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    std::vector<State> states_;
    const State* current_ = nullptr;
    float time_ = 0;
    std::vector<std::string> loadedClips_;
};

}  // namespace engine
