#pragma once
// The energy gauge: a fill image set at once to the game manager's energy rate.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class EnergyProgressUI final : public engine::Component {
  public:
    engine::Ref<engine::Image> img;

    void Awake() override;
    void FlushEnergy();
};

}  // namespace game
