#pragma once
// What a contact callback receives. Normals point from the other collider towards this one, so a
// body bouncing off a wall reflects its direction with them.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};

struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // ours (an object may carry several)
    GameObject* gameObject = nullptr;      // the other collider's object
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body, null when it is static
    std::vector<ContactPoint2D> contacts;  // empty on exit
    Vec2 relativeVelocity;                 // the other body's velocity minus ours, at the start of contact
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
