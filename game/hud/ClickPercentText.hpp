#pragma once
// The point counter: counts up to the game manager's points on every third frame, a third of the
// way at a time, with a wave at each step and a pulse at most every 0.12 s.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class ClickPercentText final : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Animator> ani;
    int TempShowingNum = 0;
    CoolTime aniDelay{0.12f};
    int checkFrame = 3;

    void Start() override;
    void Update() override;

    void FlushClickpercent();
    void complitePercent(int point);
    void showComplitePercent(int point);

  private:
    void Step();
};

}  // namespace game
