#include "engine/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    auto* w = PhysicsWorld::Current();
    if (!w) return false;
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
    return mine == key;
}

void Collider2D::OnEnable() {
    transform().NotifyWatcher();  // the object's cut outline may come from this collider now
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    transform().NotifyWatcher();
    if (auto* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

}  // namespace engine
