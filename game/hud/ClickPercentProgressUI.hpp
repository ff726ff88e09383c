#pragma once
// The level's progress bar: full exactly when the level counts as cleared.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/hud/BarSlowChange.hpp"

namespace game {

class ClickPercentProgressUI final : public engine::Component {
  public:
    engine::Ref<BarSlowChange> slowChange;

    void Start() override;
    void flushPercent();
};

}  // namespace game
