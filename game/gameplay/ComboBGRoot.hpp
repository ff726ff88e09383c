#pragma once
// Marks where the combo background waits while no level holds it (the old level is about to go).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace game {

class ComboBGRoot final : public engine::Component {
  public:
    static inline engine::Ref<engine::Transform> Root;

    void Awake() override { Root = &transform(); }
};

}  // namespace game
