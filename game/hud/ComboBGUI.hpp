#pragma once
// The background sprite behind the level whose opacity follows the combo (0.75 at 300 and above).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

class ComboBGUI final : public engine::Component {
  public:
    static inline ComboBGUI* instance = nullptr;

    float LastRate = 0;
    engine::Ref<engine::SpriteRenderer> spr;
    bool IsBackToZeroAlpha = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetAlphaRate(float rate);
    void SetCombo(int comboNum);
    void BackToZeroAlpha();
    void ResetAlpha();
};

}  // namespace game
