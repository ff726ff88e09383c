/*
 * Finds where a ray from a collider first strikes something, with no distance limit and on all
 * layers.
 */
#include "game/util/Physics2DGameHelper.hpp"

#include "engine/physics/Collider2D.hpp"

namespace game {

bool Physics2DGameHelper::GetHitPos(const engine::Collider2D& collider, engine::Vec2 vDir,
                                    engine::Vec2& hitPos) {
    const auto hits = collider.Raycast(vDir, std::numeric_limits<float>::infinity(), engine::kAllLayers, 16);
    if (hits.empty()) return false;
    // Relies on Raycast listing the nearest hit first.
    hitPos = hits.front().point;
    return true;
}

}  // namespace game
