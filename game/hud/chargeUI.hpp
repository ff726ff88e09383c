#pragma once
// Beside the energy gauge: the video icon while it charges, the burst button when it is full, the
// charged effect (and red cannons) during a burst.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace game {

enum class chargeState { unknow = 0, charging = 1, chargMax = 2, shooting = 3 };

class chargeUI final : public engine::Component {
  public:
    static constexpr const char* kVideoIcon = "Sprites/shipin";

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> chargedEffect;
    engine::Ref<engine::GameObject> clickButton;
    chargeState state = chargeState::unknow;

    void Start() override;

    void FlushClickpercent();
    void flushEnergyShooting();
    void flushEnergy();
    void ResetGame();
    void clickUseEnergy();
    void clickRewardAD();
};

}  // namespace game
