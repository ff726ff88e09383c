#pragma once
// Three one-line shortcuts levels and effects use at run time.
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SmartCodeHelper {
  public:
    // Hides obj and shows it again after delayTime; returns the object that waits.
    static engine::GameObject* setDelayActive(float delayTime, engine::GameObject* obj);
    static void SetScale(engine::GameObject* obj, float scale);
    // A new object from the template at `path`, placed at (x, y, 0) in the world; null without one.
    static engine::GameObject* PlayEffect(std::string_view path, engine::Vec2 pos);
};

}  // namespace game
