#pragma once
// A switch: when a bullet flies through it, it sets the objects of its list going (movers,
// spinners, scalers, path tweens), makes them cuttable targets, or fires their own triggers.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/mechanics/GameTrigger.hpp"

namespace game {

class TiggerSwitch final : public GameTrigger {
  public:
    std::vector<engine::Ref<engine::GameObject>> objList;
    bool transformation = false;
    bool autoMove = false;
    bool autoRotation = false;
    bool moveByPath = false;
    bool startTrigger = false;
    bool autoScale = false;
    bool checkChild = false;
    bool isBoomed = false;

    void Trigger() override;
    void TriggerObj(engine::GameObject* obj);
};

}  // namespace game
