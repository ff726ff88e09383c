#pragma once
// Grows or shrinks its object once or over and over; the object cannot be cut while it scales.
#include "engine/core/Component.hpp"

namespace game {

enum class AutoScaleMode { MinToMax = 0, MaxToMin = 1 };
enum class AutoScaleEndState { Stop = 0, Restart = 1 };

class AutoScale final : public engine::Component {
  public:
    AutoScaleMode mode = AutoScaleMode::MinToMax;
    float WaiteTime = 0;
    float minScale = 1;
    float maxScale = 1;
    float time = 0;
    float timeLeft = 0;
    bool isTriggerStart = true;
    AutoScaleEndState endState = AutoScaleEndState::Stop;
    float EndWaitTime = 0;
    float startScale = 0;
    float endScale = 0;

    void Start() override;
    void Update() override;
    void SetBodySimulate(bool simulate);

  private:
    void Apply(float s);
    void SetSliceable(bool on);
};

}  // namespace game
