#pragma once
// A numeric bar that scales horizontally to NumNow / MaxNum, easing to a target in 1 / changeRate
// frames. Nothing in the game screen uses it yet; screens may.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class ProgressBarUI final : public engine::Component {
  public:
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Image> barImage;
    float MaxNum = 1;
    float changeRate = 0.05f;
    float NumNow = 1;
    float TargetNum = 1;
    float TargetStartNum = 1;
    float flushRate = 0;

    void Update() override;

    void SetMaxNum(float max);
    void SetNum(float num);
    void SetTargetNum(float target);
    void FlushRender();
};

}  // namespace game
