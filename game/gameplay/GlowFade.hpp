#pragma once
// A short flash: grows its object from its scale to `endScale` times it while the sprite fades
// out over `duration` seconds, then removes the object. The shot glow at a cannon's muzzle uses it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class GlowFade final : public engine::Component {
  public:
    float duration = 0.3f;
    float endScale = 1.8f;

    void Start() override;
    void Update() override;

  private:
    float elapsed_ = 0;
    float startAlpha_ = 1;
    engine::Vec3 startScale_{1, 1, 1};
};

}  // namespace game
