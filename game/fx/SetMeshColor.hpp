#pragma once
// Colours the first shared material of its object's mesh on its first frame; every object using
// that material changes with it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class SetMeshColor final : public engine::Component {
  public:
    engine::Color c1 = engine::Color::White();
    void Start() override;
};

}  // namespace game
