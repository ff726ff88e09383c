/*
 * Asks the world which colliders a circle, a point or a ray meets. No test here runs a frame, so
 * each answer must already reflect objects created, rotated or disabled since the last step. Names
 * turns results into strings in the order returned, so the list comparisons check order as well as
 * membership.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/Physics2D.hpp"

using namespace engine;

namespace {

class Queries : public physics_test::PhysicsTest {};

std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->name());
    return out;
}

TEST_F(Queries, OverlapCircleFindsExactlyTheCollidersInside) {
    // Each one is created in this frame: queries must see them before any step.
    Ball("Inside", {1, 0}, 0.25f);
    Ball("Edge", {0, 2.2f}, 0.25f);         // reaches 1.95 < 2
    Ball("Outside", {2.3f, 0}, 0.25f);      // nearest point 2.05
    Wall("StaticBox", {-2.4f, 0}, {1, 1});  // face at -1.9
    Wall("FarBox", {-3.0f, 0}, {1, 1});     // face at -2.5
    auto& trigger = Object("Trigger", {0, -1}).AddComponent<CircleCollider2D>();
    trigger.isTrigger = true;
    Ball("OtherLayer", {0.5f, 0.5f}, 0.25f, 3);

    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 2)),
              (std::vector<std::string>{"Inside", "Edge", "StaticBox", "Trigger", "OtherLayer"}));
    // Clearing bit 3 of an all-ones mask leaves out layer 3 alone, so only OtherLayer drops from
    // the list.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 2, ~(1 << 3))),
              (std::vector<std::string>{"Inside", "Edge", "StaticBox", "Trigger"}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({50, 50}, 2).empty());
    // A negative radius finds nothing instead of being treated as its absolute value.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
}

TEST_F(Queries, OverlapPointFollowsMovedAndRotatedShapes) {
    auto& box = Wall("Box", {0, 0}, {4, 0.5f});
    Ball("Ball", {0, 0}, 0.5f);
    // The box reaches 2 along x and the ball only 0.5, so 1.9 is inside the box alone.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({1.9f, 0})), std::vector<std::string>{"Box"});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0.2f})), (std::vector<std::string>{"Box", "Ball"}));
    // After the quarter turn the box spans 0.25 either side in x and 2 in y, so (1.9, 0) falls
    // outside and (0, 1.9) inside.
    box.transform().SetRotation(90);
    EXPECT_TRUE(Physics2D::OverlapPointAll({1.9f, 0}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f}), &box);
    box.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f}), nullptr);
}

TEST_F(Queries, RaycastFromColliderSkipsItselfAndReportsNearestFirst) {
    auto& self = Ball("Self", {0, 0}, 0.5f);
    Wall("Near", {3, 0}, {1, 4});
    Wall("Far", {6, 0}, {1, 4});
    Wall("Behind", {-3, 0}, {1, 4});
    Wall("Masked", {4.5f, 0}, {0.5f, 4}, 5);

    // Masked spans x from 4.25 to 4.75, between Near and Far, so a mask that failed would show up
    // as a third hit.
    auto hits = self.GetComponent<CircleCollider2D>()->Raycast({1, 0}, 100, ~(1 << 5));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    // Measured from the circle's centre to Near's face at 3 - 0.5 = 2.5; from the circle's own
    // edge it would be 2.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider->name(), "Far");

    auto first = Physics2D::Raycast({0, 0}, {-1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->name(), "Behind");             // a ray starting inside a shape does not hit it
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f));  // Near is beyond the distance
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}).empty());  // no direction: nothing, no crash
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, 0).empty());
}

}  // namespace
