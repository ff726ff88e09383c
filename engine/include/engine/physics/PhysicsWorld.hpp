#pragma once
// The engine system that owns the Box2D world. Each fixed step it pushes poses written by code into
// Box2D, applies changed fields, steps, writes dynamic poses back, then delivers the contacts and
// trigger entries collected during the step. Nothing is created or destroyed inside Box2D's
// callbacks. A scene load rebuilds the world around the bodies that survive it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PhysicsSettings.hpp"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

// What the last step cost, by part (Box2D's own timers): for benchmarks.
struct PhysicsStepTimes {
    float stepMs = 0, collideMs = 0, solveMs = 0, solveToiMs = 0, broadphaseMs = 0;
};

// What the world holds: for benchmarks.
struct PhysicsCounts {
    int bodies = 0, awakeBodies = 0, contacts = 0, touchingContacts = 0, proxies = 0;
};

class PhysicsWorld final : public EngineSystem {
  public:
    PhysicsWorld();
    explicit PhysicsWorld(PhysicsSettings settings);
    ~PhysicsWorld() override;

    static PhysicsWorld* Current();  // the running engine's, or null
    static PhysicsWorld& Get();      // made on first use

    void FixedStep(float dt) override;

    const PhysicsSettings& settings() const;
    void SetSettings(const PhysicsSettings& settings);
    std::int64_t stepCount() const;
    PhysicsStepTimes lastStepTimes() const;
    PhysicsCounts counts() const;  // walks the bodies and contacts

    // Builds what is pending and pushes poses moved by code (before every step and query).
    void Sync();

    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, int layerMask);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, int layerMask);
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, int maxHits,
                                      const Collider2D* exclude);

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ApplyChangedFields(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    // Joints are made lazily before a step, once both their bodies exist.
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
