#pragma once
// Records its object's path from the scene root ("Parent/Child") on its first frame; handy when
// a log line must say which object spoke.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class GetObjPath final : public engine::Component {
  public:
    std::string Path;

    void Start() override { Path = GetPath(); }
    std::string GetPath() const;
};

}  // namespace game
