#pragma once
// Sits on a core whose direct children are its skin pieces. Every 1.2 s it weighs what is left of
// the skin; below a fifth of the start it lets the rest fall and makes the core cuttable.
#include "engine/core/Component.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class SkinTiggerSwitch final : public engine::Component {
  public:
    static constexpr float kReleaseShare = 0.2f;

    float fullArea = 1;
    CoolTime checkLeftArea{1.2f};

    void Start() override;
    void Update() override;

    // The area of the skin pieces still under the core.
    float ChildArea() const;
    void Release();
};

}  // namespace game
