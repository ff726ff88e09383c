#pragma once
// Travels a list of waypoints in straight legs, of a fixed duration or (fly mode) at a fixed
// speed, with pauses, looping and an optional rotation per waypoint. Switched off in a template, it
// waits for a switch; its start-up runs when it is first on, so it starts from where it stands.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class AutoMove final : public engine::Component {
  public:
    bool IsUseDoPath = false;
    std::vector<engine::Vec2> posList;
    float oneMoveDruation = 1;
    float nextOneMoveDruation = 1;
    float oneMoveWaiteTime = 0;
    int PosIndex = 0;
    float oneMoveDruation_Left = 0;
    float oneMoveWaiteTime_Left = 0;
    engine::Vec2 startPos{0, 0};
    float delayTime = 0;
    float enddelayTime = 0;
    bool isClosePath = false;
    int Loop = -1;
    bool LockX = false;
    bool LockY = false;
    bool IshaveRotation = false;
    std::vector<float> rotationList;
    float startRotation = 0;
    bool IsFireFlyMove = false;
    float FireFlyMoveSpeed = 5.2f;

    void Start() override;
    void Update() override;

  private:
    float LegDuration() const;
    void Place(engine::Vec2 p);
    float TargetRotation() const;
};

}  // namespace game
