/*
 * Plays one seeded scene twice through a full engine and demands that both runs end in the same
 * poses down to the last bit, then plays another seed to show that the comparison can fail.
 * Simulate builds its own Engine, draws the layout from that engine's generator, runs 3600 steps
 * and returns each body's x, y and rotation as integers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "PhysicsTestSupport.hpp"

using namespace engine;

namespace {

// A box of walls full of falling circles, boxes and cut-like concave pieces; the poses after a
// minute of steps, as raw bits.
std::vector<std::uint32_t> Simulate(std::uint32_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine e(config);
    std::uniform_real_distribution<float> x(-8, 8), y(0, 14), spin(-180, 180);
    auto wall = [](Vec2 pos, Vec2 size) {
        auto& o = GameObject::Create("Wall");
        o.SetLayer(12);
        o.transform().SetPosition(pos);
        o.AddComponent<BoxCollider2D>().size = size;
    };
    wall({0, -1}, {20, 1});
    wall({-10, 8}, {1, 20});
    wall({10, 8}, {1, 20});
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 40; ++i) {
        auto& o = GameObject::Create("Body");
        // Braces evaluate their arguments left to right, so x is drawn before y; with parentheses
        // the order would be the compiler's choice and the layout could vary between builds.
        o.transform().SetPosition(Vec2{x(e.random()), y(e.random())});
        o.transform().SetRotation(spin(e.random()));
        if (i % 3 == 0) {
            o.AddComponent<CircleCollider2D>().radius = 0.4f;
        } else if (i % 3 == 1) {
            o.AddComponent<BoxCollider2D>().size = {0.9f, 0.5f};
        } else {
            o.AddComponent<PolygonCollider2D>().paths = {
                {{-0.6f, -0.4f}, {0.6f, -0.4f}, {0.6f, 0.4f}, {0, -0.1f}, {-0.6f, 0.4f}}};
        }
        bodies.push_back(&o.AddComponent<Rigidbody2D>());
    }
    bodies[0]->AddForceAtPosition({50, 0}, {0, 0});
    e.Run(3600);
    std::vector<std::uint32_t> out;
    for (auto* rb : bodies) {
        Vec3 p = rb->transform().position();
        // Comparing bits is stricter than comparing floats: 0.0 and -0.0 would count as equal, and
        // a NaN would differ even from itself.
        out.push_back(std::bit_cast<std::uint32_t>(p.x));
        out.push_back(std::bit_cast<std::uint32_t>(p.y));
        out.push_back(std::bit_cast<std::uint32_t>(rb->transform().rotation()));
    }
    return out;
}

TEST(PhysicsDeterminism, SameSeedGivesBitIdenticalPosesAfter3600Steps) {
    SetConsoleLogLevel(spdlog::level::off);
    auto first = Simulate(7);
    auto second = Simulate(7);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Simulate(8));  // the seed does reach the layout
}

}  // namespace
