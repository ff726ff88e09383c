#pragma once
// Base of the level-building aids that lay out the children of their object. Levels are stored
// already laid out, so at run time a setter only removes itself before its first frame.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Transform;
}

namespace game {

class SmartSetter : public engine::Component {
  public:
    void Awake() override;
    // The layout operation, for the level-building tool.
    virtual void Layout() = 0;

  protected:
    std::vector<engine::Transform*> Children() const;
};

}  // namespace game
