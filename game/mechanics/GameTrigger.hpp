#pragma once
// Base of the objects a laser bullet sets off by flying into their trigger area (bombs, split
// bombs, switches). The bullet calls Trigger(), finishes its cut up to here, and goes when
// isDestroyOldLaser is set.
#include "engine/core/Component.hpp"

namespace game {

class GameTrigger : public engine::Component {
  public:
    bool isDestroyOldLaser = false;

    virtual void Trigger() {}

  protected:
    // Removes the trigger's object at the end of the frame; its areas stop at once, so bullets it
    // fires (or later ones this frame) do not set it off again.
    void RemoveTriggerObject();
};

}  // namespace game
