/*
 * Passes motion between game code and a Box2D body, with angles in degrees here and radians in
 * Box2D. Setters and pushes refuse non-finite values before they call Refresh and touch the body.
 * While there is no body, velocities are remembered, position and rotation come from the
 * transform, and forces are dropped. OnEnable and OnDisable add the component to the physics world
 * and remove it.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <initializer_list>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {
// Box2D has no defence against NaN: one bad push would poison the body and the broad phase.
bool Refuse(const Rigidbody2D& rb, const char* what, std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) {
            log::Warn("Rigidbody2D on \"{}\": ignored a {} that is not a finite number", rb.name(), what);
            return true;
        }
    return false;
}
}  // namespace

SHARDFALL_COMPONENT(Rigidbody2D) {
    type.Enum("bodyType", &Rigidbody2D::bodyType, {"Dynamic", "Kinematic", "Static"})
        .Field("simulated", &Rigidbody2D::simulated)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("drag", &Rigidbody2D::drag)
        .Field("linearDrag", &Rigidbody2D::drag)  // templates use either name
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Enum("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode, {"Discrete", "Continuous"});
}

Rigidbody2D::Applied Rigidbody2D::Wanted() const {
    // Matched to Applied's members by position, so the order here must follow its declaration.
    return {bodyType, simulated, freezeRotation, gravityScale,
            mass,     drag,      angularDrag,    collisionDetectionMode};
}

// Fields set just before a push (mass, type) must count for it, not only from the next step.
void Rigidbody2D::Refresh() {
    if (auto* w = PhysicsWorld::Current()) w->ApplyChangedFields(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (Refuse(*this, "velocity", {v.x, v.y})) return;
    Refresh();
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refuse(*this, "angular velocity", {degreesPerSecond})) return;
    Refresh();
    pendingAngular_ = degreesPerSecond;
    // pendingAngular_ stays in degrees; only the body gets radians, so 180 becomes about 3.14.
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle: a turn and a half from zero reads 540, not 180.
    return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || Refuse(*this, "force", {force.x, force.y})) return;
    Refresh();
    // A force works over the step, an impulse at once: on a mass of 2, an impulse of 10 adds 5 to
    // the speed, while a force of 10 over a 0.02 s step adds 0.1. The `true` wakes a sleeping
    // body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_ || Refuse(*this, "force", {force.x, force.y, worldPoint.x, worldPoint.y})) return;
    Refresh();
    // A push off the centre of mass also turns the body: (0, 10) applied one unit to its right
    // gives a counter-clockwise torque of 10.
    if (mode == ForceMode2D::Force)
        body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    else
        body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || Refuse(*this, "torque", {torque})) return;
    Refresh();
    // Torque is passed on unconverted: an impulse of 3 on an inertia of 1.5 adds 2 radians per
    // second, which angularVelocity() reports as about 115 degrees.
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // Current() may be null, and then there is no world to remove the body from.
    if (auto* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

}  // namespace engine
