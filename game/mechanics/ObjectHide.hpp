#pragma once
// Hides an object by moving it far out of view, and brings it back where it was; it keeps running.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ObjectHide final : public engine::Component {
  public:
    static inline engine::Vec3 FarAwayPos{999999, 999999, 999999};

    engine::Vec3 OldPos{0, 0, 0};
    bool IsVisible = true;

    static void SetVisible(engine::GameObject* obj, bool vIsVisible);
    void SetVisible(bool vIsVisible);
};

}  // namespace game
