#pragma once
// Names resources (templates, pictures) that a background scene load should read ahead, because
// the scene makes them by name only after it starts (a level from the level table, a panel). It
// does nothing at run time: the load finds the names in its fields.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class Preload final : public Component {
  public:
    std::vector<std::string> paths;
};

}  // namespace engine
