/*
 * Joint components and the Box2D joints they stand for. Enabling one lists it in the registry and
 * hands it to the physics world; disabling undoes both. Each type's Make turns its fields into a
 * Box2D definition and creates the joint from world-space anchors. Breaking is final: a broken
 * joint is not added again and its component is destroyed.
 */
#include "engine/physics/Joint2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

// Holds plain pointers and owns nothing, so a joint has to leave the list before it dies.
std::vector<Joint2D*>& Registry() {
    static std::vector<Joint2D*> all;
    return all;
}

const StaticReset kReset([] { Registry().clear(); });

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}

template <class T>
void JointFields(TypeBuilder<T>& type) {
    // Inherited members: name the field type, so the base's member pointer converts.
    type.template Field<Ref<Rigidbody2D>>("connectedBody", &T::connectedBody);
    type.template Field<Vec2>("anchor", &T::anchor);
    type.template Field<Vec2>("connectedAnchor", &T::connectedAnchor);
    type.template Field<bool>("enableCollision", &T::enableCollision);
    type.template Field<float>("cutRadius", &T::cutRadius);
}

}  // namespace

SHARDFALL_COMPONENT(DistanceJoint2D) {
    JointFields(type);
    type.Field("distance", &DistanceJoint2D::distance)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly)
        .Field("frequency", &DistanceJoint2D::frequency)
        .Field("dampingRatio", &DistanceJoint2D::dampingRatio);
}

SHARDFALL_COMPONENT(RevoluteJoint2D) {
    JointFields(type);
    type.Field("useLimits", &RevoluteJoint2D::useLimits)
        .Field("lowerAngle", &RevoluteJoint2D::lowerAngle)
        .Field("upperAngle", &RevoluteJoint2D::upperAngle)
        .Field("useMotor", &RevoluteJoint2D::useMotor)
        .Field("motorSpeed", &RevoluteJoint2D::motorSpeed)
        .Field("maxMotorTorque", &RevoluteJoint2D::maxMotorTorque);
}

SHARDFALL_COMPONENT(WeldJoint2D) {
    JointFields(type);
    type.Field("frequency", &WeldJoint2D::frequency).Field("dampingRatio", &WeldJoint2D::dampingRatio);
}

SHARDFALL_COMPONENT(PrismaticJoint2D) {
    JointFields(type);
    type.Field("angle", &PrismaticJoint2D::angle)
        .Field("useLimits", &PrismaticJoint2D::useLimits)
        .Field("lowerTranslation", &PrismaticJoint2D::lowerTranslation)
        .Field("upperTranslation", &PrismaticJoint2D::upperTranslation)
        .Field("useMotor", &PrismaticJoint2D::useMotor)
        .Field("motorSpeed", &PrismaticJoint2D::motorSpeed)
        .Field("maxMotorForce", &PrismaticJoint2D::maxMotorForce);
}

Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
    // Covers a joint destroyed while still listed; it does nothing if OnDisable already took it
    // out.
    std::erase(Registry(), this);
}

const std::vector<Joint2D*>& Joint2D::All() {
    // This is the live list: enabling, disabling or breaking a joint while walking it invalidates
    // the walk.
    return Registry();
}

Vec2 Joint2D::WorldAnchor() const {
    return transform().TransformPoint(anchor);
}

Vec2 Joint2D::WorldConnectedAnchor() const {
    // connectedAnchor is local to the connected body, but a world point when there is none: (2, 0)
    // is then simply (2, 0) in the world.
    if (const Rigidbody2D* other = connectedBody.get())
        return other->transform().TransformPoint(connectedAnchor);
    return connectedAnchor;
}

void Joint2D::OnEnable() {
    if (broken_) return;
    // The search keeps a joint from being listed twice.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    PhysicsWorld::Get().AddJoint(*this);
}

void Joint2D::OnDisable() {
    std::erase(Registry(), this);
    if (auto* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

void Joint2D::Break() {
    if (broken_) return;
    // Removal comes first because Forget clears joint_.
    if (auto* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
    Forget(true);
}

void Joint2D::Rebuild() {
    if (broken_) return;
    if (auto* w = PhysicsWorld::Current()) {
        w->RemoveJoint(*this);
        // A disabled joint only loses its Box2D joint here; OnEnable makes the next one.
        if (isActiveAndEnabled()) w->AddJoint(*this);
    }
}

// Box2D's joint is gone (or was never made); a broken joint stays broken and leaves.
void Joint2D::Forget(bool broken) {
    joint_ = nullptr;
    // When not broken, the component stays listed and can get a new joint. The broken_ test makes
    // the destruction happen once.
    if (!broken || broken_) return;
    broken_ = true;
    std::erase(Registry(), this);
    Destroy(this);
}

b2Joint* DistanceJoint2D::Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor,
                               Vec2 worldConnected) {
    b2DistanceJointDef def;
    def.Initialize(own, other, B(worldAnchor), B(worldConnected));
    // A positive distance replaces the length that Initialize measured between the anchors.
    if (distance > 0) def.length = distance;
    // Written back so that a rebuild keeps the length even if the bodies have moved. Anchors 3
    // apart with distance 0 store 3; from then on 3 is used as if it had been set.
    distance = def.length;
    // With maxDistanceOnly the anchors may come as close as they like, like a rope; otherwise both
    // limits are the length.
    def.minLength = maxDistanceOnly ? 0.0f : def.length;
    def.maxLength = def.length;
    def.collideConnected = enableCollision;
    if (frequency > 0) b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, own, other);
    return world.CreateJoint(&def);
}

b2Joint* RevoluteJoint2D::Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2) {
    b2RevoluteJointDef def;
    // The pose at this moment becomes angle zero, so a rebuild measures the limits from the new
    // pose.
    def.Initialize(own, other, B(worldAnchor));
    def.enableLimit = useLimits;
    // Sorted, because Box2D needs lower <= upper, then turned from degrees to radians: 90 and -30
    // become about -0.52 and 1.57.
    def.lowerAngle = std::min(lowerAngle, upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(lowerAngle, upperAngle) * kDeg2Rad;
    def.enableMotor = useMotor;
    def.motorSpeed = motorSpeed * kDeg2Rad;
    def.maxMotorTorque = maxMotorTorque;
    def.collideConnected = enableCollision;
    return world.CreateJoint(&def);
}

b2Joint* WeldJoint2D::Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2) {
    b2WeldJointDef def;
    // Fixes the bodies at their present relative angle.
    def.Initialize(own, other, B(worldAnchor));
    def.collideConnected = enableCollision;
    // At frequency 0 the stiffness stays zero, which Box2D treats as a rigid weld.
    if (frequency > 0) b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, own, other);
    return world.CreateJoint(&def);
}

b2Joint* PrismaticJoint2D::Make(b2World& world, b2Body* own, b2Body* other, Vec2 worldAnchor, Vec2) {
    b2PrismaticJointDef def;
    // The angle counts from the connected body's rotation, or from the world's x axis without one:
    // 30 on a body turned by 60 gives an axis turned by 90.
    const Vec2 axis = Vec2{1, 0}.Rotated(angle + (connectedBody ? connectedBody->rotation() : 0.0f));
    // The bodies are passed the other way round than in the other joints: the axis stays fixed in
    // the connected body, and translation is positive when this joint's own body moves along it.
    def.Initialize(other, own, B(worldAnchor), B(axis));
    def.enableLimit = useLimits;
    // Measured from the position at creation: limits 2 and -1 are sorted to -1 and 2, one unit
    // back and two forward.
    def.lowerTranslation = std::min(lowerTranslation, upperTranslation);
    def.upperTranslation = std::max(lowerTranslation, upperTranslation);
    def.enableMotor = useMotor;
    def.motorSpeed = motorSpeed;
    def.maxMotorForce = maxMotorForce;
    def.collideConnected = enableCollision;
    return world.CreateJoint(&def);
}

}  // namespace engine
