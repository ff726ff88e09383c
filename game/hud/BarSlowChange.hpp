#pragma once
// A fill bar that slides toward its target: a change of d takes d x MaxChangeTime seconds, after an
// optional wait of DelayRate x that time.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class BarSlowChange final : public engine::Component {
  public:
    engine::Ref<engine::Image> BarIMG;
    float MaxChangeTime = 2;
    CoolTime ChangeTime{1.2f};
    float _targetRate = 1;
    float _startRate = 1;
    float DelayRate = 0;
    CoolTime delayTimeCD{0.1f};

    float targetRate() const { return _targetRate; }
    void SetTargetRate(float t);

    void Start() override;
    void Update() override;
};

}  // namespace game
