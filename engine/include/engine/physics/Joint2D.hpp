#pragma once
// A Box2D joint between the body on its object and `connectedBody`, or a fixed point of the world
// when that is empty. Anchors are in the local space of each side (`connectedAnchor` is a world
// point without a connected body). The joint is made before the first physics step after it is
// enabled, and goes with either body: then it is broken for good and the component removes itself.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

class Joint2D : public Component {
  public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor{0, 0};
    Vec2 connectedAnchor{0, 0};
    bool enableCollision = false;
    // A cut segment passing this close to the joint's line cuts it.
    float cutRadius = 0.15f;

    Joint2D();
    ~Joint2D() override;

    Vec2 WorldAnchor() const;
    Vec2 WorldConnectedAnchor() const;
    // A joint that sits at its anchor (a hinge, a weld, a slider) rather than spanning a line.
    virtual bool AtAnchor() const { return true; }
    bool built() const { return joint_ != nullptr; }
    bool broken() const { return broken_; }
    // Ends the joint at once; the component goes at the end of the frame.
    void Break();
    // Drops Box2D's joint so the next step makes it again (after a change of bodies or anchors).
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled joint, in the order they were enabled.
    static const std::vector<Joint2D*>& All();

  protected:
    // The joint itself, once both bodies exist; anchors are given in world coordinates.
    virtual b2Joint* Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor,
                          Vec2 worldConnected) = 0;

  private:
    friend class PhysicsWorld;
    void Forget(bool broken);
    b2Joint* joint_ = nullptr;
    bool broken_ = false;
    bool wasConnected_ = false;  // had a connected body when made: losing it breaks the joint
};

// A rope or a rod: keeps the two anchors at `distance` (measured when made if 0 or less); with
// `maxDistanceOnly` they may come closer, as on a rope.
class DistanceJoint2D final : public Joint2D {
  public:
    float distance = 0;
    bool maxDistanceOnly = true;
    float frequency = 0;  // springiness (Hz); 0 is stiff
    float dampingRatio = 0;

    bool AtAnchor() const override { return false; }

  protected:
    b2Joint* Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
};

// A hinge: the two anchors stay together and the bodies turn about them.
class RevoluteJoint2D final : public Joint2D {
  public:
    bool useLimits = false;
    float lowerAngle = 0;  // degrees, relative to the angle when made
    float upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;

  protected:
    b2Joint* Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
};

// Holds the two bodies together as they are when made.
class WeldJoint2D final : public Joint2D {
  public:
    float frequency = 0;  // angular springiness (Hz); 0 is rigid
    float dampingRatio = 0;

  protected:
    b2Joint* Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
};

// A slider: the body moves along `angle` (degrees from +x, in the connected side's frame) and
// does not turn relative to it.
class PrismaticJoint2D final : public Joint2D {
  public:
    float angle = 0;
    bool useLimits = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;
    bool useMotor = false;
    float motorSpeed = 0;  // units per second
    float maxMotorForce = 10000;

  protected:
    b2Joint* Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2 worldConnected) override;
};

}  // namespace engine
