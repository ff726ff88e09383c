#pragma once
// A split bomb: fires a fan (or a list) of colour-6 laser bullets from where it stands.
#include <vector>

#include "engine/core/Math.hpp"
#include "game/mechanics/GameTrigger.hpp"

namespace game {

class SpliteBomb final : public GameTrigger {
  public:
    static constexpr const char* kBulletTemplate = "Level/LazerBullet/LazerBullet6";

    float startRotation = 0;
    float endRotation = 0;
    int laserCount = 3;
    bool Custem = false;
    std::vector<float> CustomRotationList;
    bool isBoomed = false;

    void Trigger() override;
    // The directions one trigger fires, in order.
    std::vector<engine::Vec2> Directions() const;
    void Shoot(engine::Vec2 direction);
};

}  // namespace game
