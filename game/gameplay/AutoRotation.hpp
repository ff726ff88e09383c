#pragma once
// Spins its object by `rotate` degrees every frame (positive is counter-clockwise), optionally in
// steps of MoveRoate with a pause after each, or swinging back after YoyoRoate degrees. The turn
// is per frame, so the spin follows the frame rate, as the levels were tuned.
#include "engine/core/Component.hpp"

namespace game {

class AutoRotation final : public engine::Component {
  public:
    float rotate = 5;
    float delayTime = 0;
    bool IsWaitRotate = false;
    float MoveRoate = 0;
    float WaitRotateLastTime = 0;
    bool IsYOYORotate = false;
    float YoyoRoate = 0;
    float YoyoRoate_left = 0;
    float Rotated = 0;
    float WaitRotateLastTimeLeft = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
