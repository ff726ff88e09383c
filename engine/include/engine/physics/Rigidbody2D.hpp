#pragma once
// A Box2D body for its object. Colliders on the object and on its children (down to the next
// Rigidbody2D) become its fixtures. Fields may be changed at any time; they take effect before the
// next physics step. The body follows positions written by code and writes its own pose back after
// each step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;  // off: the body takes no part in steps, contacts or queries
    float gravityScale = 1;
    float mass = 1;  // the body's whole mass, however large its colliders
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    // Continuous keeps fast bodies (bullets) from passing through thin walls and other bodies.
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 position() const;   // the body's world position (its object's)
    float rotation() const;  // degrees

    // A force acts over the next step; an impulse changes the velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider2D;
    struct Applied {
        RigidbodyType2D bodyType;
        bool simulated, freezeRotation;
        float gravityScale, mass, drag, angularDrag;
        CollisionDetectionMode2D mode;
        bool operator==(const Applied&) const = default;
    };
    Applied Wanted() const;
    void Refresh();

    b2Body* body_ = nullptr;
    Applied applied_{};
    Vec2 pendingVelocity_;
    float pendingAngular_ = 0;
    Vec2 syncedPos_;
    float syncedRot_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace engine
