#pragma once
// The combo number: pops in on the first cut of a combo, switches to the big style with a random
// "great" banner above 150, and ends the combo 1.5 s after the last change (the game manager's
// SumCombo goes back to 0 here and nowhere else but a level start).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class ComboNumUI final : public engine::Component {
  public:
    engine::Ref<engine::Text> text1;
    engine::Ref<engine::Text> text2;
    engine::Ref<engine::Image> great;
    engine::Ref<engine::Animator> ani;
    CoolTime greatCD{0.5f};
    CoolTime comboTime{1.5f};
    float scaleY = 1;
    bool isNeedResetScaleY = false;

    void Start() override;
    void Update() override;

    void FlushCombo();
    void SetAllActive(bool active);
    void RandSetGreat();
};

}  // namespace game
