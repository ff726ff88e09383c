#pragma once
// A level's cannon: rides its authored path (the path tween on the same object moves it) and fires
// laser bullets from its muzzle, away from its centre.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class PathTween;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Cannon final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> cannonPos;
    engine::Ref<engine::SpriteRenderer> cannonSPr;
    engine::Ref<engine::PathTween> path;

    void Start() override;

    // Unit vector from the centre to the muzzle.
    engine::Vec2 ShootDir() const;
    void Shoot(bool isAutoShoot);
    void PlayRed();

  private:
    void FindParts();
};

}  // namespace game
