#pragma once
// Bullets left: "x20", and an empty label with the no-bullet marker at 0.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class BulletNumUI final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> noBullet;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Animator> ani;

    void Start() override;
    void FlushBulletNum();
    void ShowBulletAni();
};

}  // namespace game
