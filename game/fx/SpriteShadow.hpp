#pragma once
// A dark copy of a sprite object behind it. The component removes itself on its first frame, so a
// shadow is made only when CreateShadow is called before that.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class SpriteShadow final : public engine::Component {
  public:
    float offSetX = 0.2f;
    float offSetY = -0.2f;
    float offSetZ = 0.1f;
    float shadowAlpha = 0.7f;
    engine::Ref<engine::GameObject> shadow;

    void CreateShadow();
    void Start() override;
};

}  // namespace game
