#pragma once
// One colour theme and the painting of a freshly made level with it. Painting follows each
// object's physics layer: 10 highlighted walls, 12 and 14 grey walls, 0 and 8 targets. An object
// carrying DoNotChangeColor keeps its authored look, with everything below it.
//
// A theme is a component so that the scene can edit it: ColorConfig takes the themes from its
// children, in child order.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class ColorData final : public engine::Component {
  public:
    static constexpr engine::Color kGreyWall{58 / 255.0f, 58 / 255.0f, 58 / 255.0f, 1};

    engine::Color c1;       // highlighted walls (RGB only)
    engine::Color c2;       // targets (RGB only)
    engine::Color c3;       // flash colour of walls hit in a high combo
    int bgImageNum = 1;     // background "Image/BG/bg_" + number
    engine::Color bgColor;  // combo background

    // Walks of a level's roots, depth first; a DoNotChangeColor child is skipped with its subtree.
    void SetWallColor(engine::Transform* root) const;
    void SetTargetColor(engine::Transform* root) const;
    void SetCannon(engine::Transform* root) const;
    void SetTargetBG(engine::Transform* root) const;

    void SetObjectWallColor(engine::Transform& obj, bool isAddShadow) const;
    void SetObjectTargetColor(engine::Transform& obj) const;
    void SetCannonSpr(engine::Transform& obj) const;
    void SetBG(engine::Transform& obj) const;

    // Moves the combo background (the combo display's sprite, when the screen has one) into the level.
    void SetComboBG(engine::Transform* bgRoot) const;
    void SetComboBG(engine::Transform* bgRoot, engine::SpriteRenderer* comboBG) const;
};

}  // namespace game
