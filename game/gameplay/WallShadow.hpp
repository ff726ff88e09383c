#pragma once
// A drop shadow for a wall: a copy of the wall, without physics, showing the wall picture's shadow
// ("Image/shadow/<picture>_shadow") at a fixed offset behind it. Walls that can move (a rotating
// parent, an authored path) keep their shadow in place every frame; static walls place it once.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class WallShadow final : public engine::Component {
  public:
    static constexpr float kShadowZ = 10;

    float offSetX = 0.2f;
    float offSetY = -0.2f;
    float offSetZ = 0.1f;  // not used: shadows sit at a fixed depth
    engine::Ref<engine::SpriteRenderer> shadowspr;

    // "Image/shadow/" + the wall picture's name + "_shadow"; "" without a wall picture.
    std::string ShadowPath() const;
    bool IsHaveShadowFile() const;
    void CreateShadow();
    void UpdateShadow();
    void ClearShadow();
    bool isNeedUpdate() const;

    void Start() override;
    void Update() override { UpdateShadow(); }
};

}  // namespace game
