#pragma once
// The template path a pooled object was made from, so it can go back to its pool.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class TemplatePathData : public engine::Component {
  public:
    std::string templatePath;
};

}  // namespace game
