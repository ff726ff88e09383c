#pragma once
// Prints its object's authored path as "x,y,x,y,..." relative to the object, to copy into level data.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class PathString final : public engine::Component {
  public:
    std::string pathString;

    void Awake() override;
};

}  // namespace game
