/*
 * Builds physics scenes for the tests and records what their objects are told. The fixture adds
 * the physics world in its constructor, before a test body creates objects. Wall and Ball both
 * start from Object, which sets layer and position, and then add their components. A ContactLog on
 * an object turns its callbacks into lists that the test reads after running frames.
 */
#pragma once
// A headless engine with a physics world of known settings (no gravity unless a test asks), and small
// builders for the bodies the tests throw at each other.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "support/EngineTest.hpp"

namespace physics_test {

// Records every contact and trigger call its object receives.
struct ContactLog : engine::Component {
    // Holds its own copies of the name and contacts, so a test can still read them after the other
    // object has been destroyed.
    struct Hit {
        std::string other;
        std::vector<engine::ContactPoint2D> contacts;
        engine::Vec2 relativeVelocity;
    };
    std::vector<Hit> enters, exits;
    std::vector<std::string> triggerEnters, triggerExits;
    std::function<void(const engine::Collision2D&)> onEnter;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        enters.push_back({c.gameObject->name(), c.contacts, c.relativeVelocity});
        // The hit is stored first, so it is on record even when onEnter destroys objects. An empty
        // std::function would throw if called, hence the check.
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        exits.push_back({c.gameObject->name(), c.contacts, c.relativeVelocity});
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override { triggerEnters.push_back(other.name()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { triggerExits.push_back(other.name()); }
};

class PhysicsTest : public EngineTest {
  protected:
    PhysicsTest() {
        engine::PhysicsSettings s;
        s.gravity = {0, 0};
        world_ = &engine().AddSystem<engine::PhysicsWorld>(s);
    }

    engine::PhysicsWorld& world() { return *world_; }

    static engine::GameObject& Object(std::string name, engine::Vec2 pos, int layer = 0) {
        auto& o = engine::GameObject::Create(std::move(name));
        o.SetLayer(layer);
        o.transform().SetPosition(pos);
        return o;
    }
    static engine::BoxCollider2D& Wall(std::string name, engine::Vec2 pos, engine::Vec2 size,
                                       int layer = 12) {
        // No Rigidbody2D is added here; a test that wants a kinematic wall adds one itself.
        auto& box = Object(std::move(name), pos, layer).AddComponent<engine::BoxCollider2D>();
        box.size = size;  // picked up before the next step
        return box;
    }
    static engine::Rigidbody2D& Ball(std::string name, engine::Vec2 pos, float radius, int layer = 0) {
        auto& o = Object(std::move(name), pos, layer);
        o.AddComponent<engine::CircleCollider2D>().radius = radius;
        // Returns the body rather than the collider, so tests reach the circle through
        // GetComponent.
        return o.AddComponent<engine::Rigidbody2D>();
    }

  private:
    engine::PhysicsWorld* world_ = nullptr;
};

}  // namespace physics_test
