#pragma once
// Drags its object behind a target on a leash of fixed length.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class AutoLockDistance final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    float distance = 1;
    int waitFrame = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
