/*
 * Ties a collider to the physics world: enabling adds it, disabling removes it, and point and ray
 * queries go through the current world, finding nothing when there is none.
 */
#include "engine/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

ColliderShape ColliderShape::Polygon(const std::vector<Vec2>& hull) {
    static_assert(kMaxPoints == b2_maxPolygonVertices);
    SHARDFALL_ASSERT(hull.size() >= 3 && hull.size() <= std::size_t(kMaxPoints),
                     "a checked hull has 3 to 8 points");
    ColliderShape s;
    // Bounds the copy to the points array even where the assert does not stop the program.
    s.count = static_cast<int>(std::min(hull.size(), std::size_t(kMaxPoints)));
    std::copy(hull.begin(), hull.begin() + s.count, s.points.begin());
    return s;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    auto* w = PhysicsWorld::Current();
    if (!w) return false;
    // Must come before the loop, which reads fixtures_ directly.
    w->Sync();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

std::vector<RaycastHit2D> Collider2D::Raycast(Vec2 direction, float distance, int layerMask,
                                              int maxHits) const {
    auto* w = PhysicsWorld::Current();
    if (!w) return {};
    return w->Raycast(transform().TransformPoint(offset), direction, distance, layerMask, maxHits, this);
}

bool Collider2D::HasShapeKey(const std::vector<float>& key) const {
    thread_local std::vector<float> mine;  // kept warm: compared every step
    ShapeKey(mine);
    // Compared exactly: the smallest change counts as different, and a key holding a NaN never
    // matches.
    return mine == key;
}

void Collider2D::OnEnable() {
    transform().NotifyWatcher();  // the object's cut outline may come from this collider now
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    transform().NotifyWatcher();
    // Uses Current, which may be null, where OnEnable uses Get.
    if (auto* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

}  // namespace engine
