#pragma once
// Ray casts from a collider through the 2D world.
#include "engine/core/Math.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class Physics2DGameHelper {
  public:
    // The first hit along vDir from the collider (itself excluded); hitPos is left alone on a miss.
    static bool GetHitPos(const engine::Collider2D& collider, engine::Vec2 vDir, engine::Vec2& hitPos);
};

}  // namespace game
