#pragma once
// Puts a trail's renderer on a named sorting layer on its first frame.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class SortTailRender final : public engine::Component {
  public:
    std::string SortLayerName;
    engine::Ref<engine::GameObject> TailObject;  // its own object when empty
    void Start() override;
};

}  // namespace game
