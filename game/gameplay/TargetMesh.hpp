#pragma once
// The picture of a whole target: a mesh of its outline, mapped the way its pieces will continue
// it. Pieces bring their own mesh, so on them this does nothing.
#include "engine/core/Component.hpp"

namespace game {

class TargetMesh final : public engine::Component {
  public:
    void Awake() override;
};

}  // namespace game
