/*
 * Forwards scene queries and settings changes to the engine's PhysicsWorld. Queries take the world
 * from Current and give an empty result when there is none, while the gravity and layer calls go
 * through Get, which adds the world if it is absent. Settings are changed by copying the struct,
 * editing the copy and handing it back through SetSettings, which also refreshes the collision
 * filters of existing fixtures.
 */
#include "engine/physics/Physics2D.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    auto* w = PhysicsWorld::Current();
    return w ? w->OverlapCircle(center, radius, layerMask) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    auto* w = PhysicsWorld::Current();
    return w ? w->OverlapPoint(point, layerMask) : std::vector<Collider2D*>{};
}

// The list is ordered by InstanceId, so of several overlapping colliders this picks the lowest id,
// not the nearest or topmost.
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

// Hits come back ordered along the ray, so a limit of one gives the nearest.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask, 1);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                int maxHits) {
    auto* w = PhysicsWorld::Current();
    return w ? w->Raycast(origin, direction, distance, layerMask, maxHits, nullptr)
             : std::vector<RaycastHit2D>{};
}

Vec2 Physics2D::gravity() {
    return PhysicsWorld::Get().settings().gravity;
}

void Physics2D::SetGravity(Vec2 g) {
    auto& w = PhysicsWorld::Get();
    PhysicsSettings s = w.settings();
    s.gravity = g;
    w.SetSettings(s);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    auto& w = PhysicsWorld::Get();
    PhysicsSettings s = w.settings();
    s.SetCollides(layerA, layerB, !ignore);
    w.SetSettings(s);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().settings().Collides(layerA, layerB);
}

}  // namespace engine
