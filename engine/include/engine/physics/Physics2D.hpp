#pragma once
// Queries and settings of the running engine's physics world. Layer masks are bit sets of object
// layers (kAllLayers for every one); triggers are found too. Results come in collider creation order
// (ray casts nearest first), one entry per collider.
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PhysicsSettings.hpp"

namespace engine {

class Collider2D;

class Physics2D {
  public:
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = kAllLayers, int maxHits = 64);

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
