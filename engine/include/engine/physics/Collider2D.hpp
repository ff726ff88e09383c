#pragma once
// Base of the 2D colliders. A collider with no Rigidbody2D on its object or above it is static. Its
// layer (the object's, 0-15) picks what it touches; a trigger reports entries and exits instead of
// colliding. Switching the component off removes its shapes from the world.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PhysicsSettings.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// One convex piece of a collider, in the space of the body it belongs to. A polygon's points are
// held in place (Box2D's polygons have at most 8), so building shapes allocates nothing.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;
    bool circle = false;
    std::array<Vec2, kMaxPoints> points{};  // polygon: a Box2D-safe convex outline of `count` points
    int count = 0;
    Vec2 center;  // circle
    float radius = 0;

    // A polygon of `hull`, a SafeConvexPolygon outline (so 3 to 8 points).
    static ColliderShape Polygon(const std::vector<Vec2>& hull);
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset;

    Rigidbody2D* attachedRigidbody() const { return body_; }
    bool OverlapPoint(Vec2 worldPoint) const;
    // Hits along a ray from this collider's position, itself excluded, nearest first.
    std::vector<RaycastHit2D> Raycast(Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                                      int layerMask = kAllLayers, int maxHits = 16) const;
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Appends this collider's convex pieces, mapped by `toBody` from the collider's local space into
    // the body's; pieces Box2D would reject are left out and described in `skipped`.
    virtual void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                             std::vector<std::string>& skipped) const = 0;
    // Writes into `key` (emptied first, its storage kept) a value that changes whenever a field that
    // shapes the collider does; compared every step, so it must not allocate once warm.
    virtual void ShapeKey(std::vector<float>& key) const = 0;
    // Whether ShapeKey would write exactly `key`. Checked for every collider every step, so a
    // type with a long key compares its fields in place rather than building one to compare.
    virtual bool HasShapeKey(const std::vector<float>& key) const;

  private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    Rigidbody2D* body_ = nullptr;  // set while attached; null for a static collider
    b2Body* ownBody_ = nullptr;    // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    Affine2 builtFrame_;
    std::vector<float> builtKey_;
    bool builtTrigger_ = false;
    int builtLayer_ = -1;
    std::size_t lastSkipped_ = 0;
    Vec2 syncedPos_;
    float syncedRot_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace engine
