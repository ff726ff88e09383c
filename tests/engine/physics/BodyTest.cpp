/*
 * Checks how Rigidbody2D and its colliders carry state between transforms and the physics world.
 * Tests build objects, run frames, and compare the resulting poses and velocities with values
 * worked out by hand; 60 frames make one second. Covered are falling and kinematic motion, mass
 * and forces, refusal of non-finite input, child colliders joining a parent's body, and fields set
 * by name. The last test loads a new scene and follows a body that survives it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestSupport.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/Physics2D.hpp"

using namespace engine;

namespace {

class Bodies : public physics_test::PhysicsTest {};

TEST_F(Bodies, DynamicBodiesFallAndWriteTheirPoseBackKinematicAndStaticStay) {
    Physics2D::SetGravity({0, -10});
    auto& parent = Object("Root", {0, 0});
    parent.transform().SetPosition(Vec2{5, 5});
    // The parent is moved and turned so that its local axes differ from the world's. The ball
    // falls straight down in the world only if the pose written back is converted into the
    // parent's space.
    parent.transform().SetRotation(30);
    auto& falling = Ball("Falling", {0, 0}, 0.5f);
    falling.transform().SetParent(&parent.transform());
    falling.transform().SetPosition(Vec2{0, 10});
    auto& kinematic = Ball("Kinematic", {3, 10}, 0.5f);
    kinematic.bodyType = RigidbodyType2D::Kinematic;
    kinematic.SetVelocity({1, 0});
    auto& floating = Ball("Floating", {6, 10}, 0.5f);
    floating.gravityScale = 0;

    // A semi-implicit step updates the speed before the position, so the fall is 10 * (1 + 2 + ...
    // + 60) / 3600 = 5.083 units. The ball ends near 4.917, inside the tolerance of 0.1 around 5.
    // The kinematic ball moves 1 unit, from 3 to 4, and ignores gravity.
    Frames(60);
    // One second of free fall under 10: about 5 units (the integrator is semi-implicit).
    EXPECT_NEAR(falling.transform().position().y, 5, 0.1f);
    EXPECT_NEAR(falling.transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(kinematic.transform().position().x, 4, 1e-3f);
    EXPECT_EQ(kinematic.transform().position().y, 10);
    EXPECT_EQ(floating.transform().position().y, 10);
}

TEST_F(Bodies, MassIsTheBodysWholeMassAndForcesAtAPointTurnIt) {
    auto& big = Object("Big", {0, 0});
    big.AddComponent<BoxCollider2D>().size = {4, 4};
    auto& rb = big.AddComponent<Rigidbody2D>();
    rb.mass = 2;
    rb.angularDrag = 0;
    // An impulse changes speed by impulse / mass: 120 / 2 = 60. The box covers 16 square units, so
    // a mass derived from its area would give another result.
    rb.AddForce({120, 0},
                ForceMode2D::Impulse);  // wait for the size change: the mass must not depend on area
    Frames(1);
    EXPECT_NEAR(rb.velocity().x, 60, 1e-3f);

    rb.SetVelocity({});
    // A plain force acts for one step: 60 / 2 / 60 = 0.5 units per second upwards. Its lever arm
    // of 2 to the right of the centre makes the torque positive.
    rb.AddForceAtPosition({0, 60}, {2, 0});  // a push at the right edge, upwards: turns counter-clockwise
    Frames(1);
    EXPECT_NEAR(rb.velocity().y, 60.0f / 2 / 60, 1e-3f);
    EXPECT_GT(rb.angularVelocity(), 0);
}

TEST_F(Bodies, NonFiniteVelocityOrForceIsRefusedWithALogLine) {
    auto& ball = Ball("Ball", {0, 0}, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A valid velocity goes in first, so the test can tell a refused call from one that resets the
    // body: after 60 frames the ball must have moved exactly this one unit per second.
    ball.SetVelocity({1, 0});
    ball.SetVelocity({nan, 0});
    ball.AddForce({0, std::numeric_limits<float>::infinity()});
    // The force itself is finite here and only the point is not; the call must still leave the
    // body's motion alone.
    ball.AddForceAtPosition({1, 0}, {nan, nan});
    Frames(60);
    EXPECT_NEAR(ball.position().x, 1, 1e-3f);
    EXPECT_EQ(ball.position().y, 0);
    EXPECT_TRUE(log_.Contains("Rigidbody2D on \"Ball\": ignored a velocity that is not a finite number"));
    EXPECT_TRUE(log_.Contains("Rigidbody2D on \"Ball\": ignored a force that is not a finite number"));
    // A transform written with NaN does not reach Box2D either.
    ball.transform().SetPosition(Vec2{nan, 0});
    Frames(1);
    EXPECT_TRUE(std::isfinite(ball.position().x));
}

TEST_F(Bodies, CollidersOnChildrenJoinTheirParentsBody) {
    auto& root = Object("Root", {0, 0});
    auto& child = Object("Child", {0, 0});
    child.transform().SetParent(&root.transform());
    child.transform().SetLocalPosition({3, 0, 0});
    auto& box = child.AddComponent<BoxCollider2D>();
    // Without a body on itself or its parent the collider is static and reports null. Adding one
    // to the root is enough to attach it, with no frame in between.
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    auto& rb = root.AddComponent<Rigidbody2D>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    rb.SetAngularVelocity(90);
    rb.angularDrag = 0;
    // 90 degrees per second for one second. The root starts 3 units left of the box's centre, so a
    // quarter turn counter-clockwise carries it to 3 units below, at (3, -3), while the child
    // stays in place.
    Frames(60);
    // The body turned a quarter about its centre of mass, which is the child box's centre.
    EXPECT_NEAR(rb.rotation(), 90, 2);
    EXPECT_NEAR(child.transform().rotation(), 90, 2);
    EXPECT_NEAR(child.transform().position().x, 3, 0.1f);
    EXPECT_NEAR(child.transform().position().y, 0, 0.1f);
    EXPECT_NEAR(root.transform().position().y, -3, 0.1f);
    // The collider is checked again only after a frame, once the removal has been carried out.
    Destroy(&rb);
    Frames(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);  // static again
    EXPECT_TRUE(box.OverlapPoint(child.transform().position().xy()));
}

TEST_F(Bodies, FieldsSetByNameAsTemplatesDo) {
    auto& o = Object("FromTemplate", {0, 0});
    // Suspension starts before the components are added, so their fields can be filled in before
    // Wake() lets them start up.
    AwakeSuspension building;
    Component* rbc = o.AddComponent("Rigidbody2D");
    Component* cc = o.AddComponent("CircleCollider2D");
    ASSERT_NE(rbc, nullptr);
    ASSERT_NE(cc, nullptr);
    const TypeInfo* rbt = ComponentRegistry::Instance().Find("Rigidbody2D");
    const TypeInfo* ct = ComponentRegistry::Instance().Find("CircleCollider2D");
    // Enum fields are set from plain integers: 1 reads back as Kinematic here and as Continuous
    // for the collision mode below.
    rbt->FindField("bodyType")->set(*rbc, FieldValue{1}, nullptr);
    // The name used for lookup differs from the C++ member, which is drag.
    rbt->FindField("linearDrag")->set(*rbc, FieldValue{0.5f}, nullptr);
    rbt->FindField("collisionDetectionMode")->set(*rbc, FieldValue{1}, nullptr);
    ct->FindField("radius")->set(*cc, FieldValue{2.0f}, nullptr);
    ct->FindField("isTrigger")->set(*cc, FieldValue{true}, nullptr);
    building.Wake(o);
    auto* rb = o.GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode2D::Continuous);
    EXPECT_TRUE(o.GetComponent<CircleCollider2D>()->OverlapPoint({1.9f, 0}));
    EXPECT_NE(ComponentRegistry::Instance().Find("PolygonCollider2D")->FindField("paths"), nullptr);
    EXPECT_NE(ComponentRegistry::Instance().Find("BoxCollider2D")->FindField("offset"), nullptr);
}

}  // namespace

namespace {

class SceneChange : public physics_test::PhysicsTest {};

// A scene load gives a fresh world: the old scene's bodies are gone, a surviving body keeps its motion.
TEST_F(SceneChange, WorldIsRebuiltAroundBodiesThatSurviveTheLoad) {
    // At 2 units per second the ball covers a third of a unit in the first 10 frames. Its edge is
    // then near 0.83, well short of the old wall's face at 4.5, so no contact is logged before the
    // load.
    auto& keeper = Ball("Keeper", {0, 0}, 0.5f);
    DontDestroyOnLoad(&keeper.gameObject());
    keeper.SetVelocity({2, 0});
    Wall("OldWall", {5, 0}, {1, 4});
    auto& log = keeper.gameObject().AddComponent<physics_test::ContactLog>();
    Frames(10);
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    EXPECT_TRUE(Physics2D::OverlapPointAll({5, 0}).empty());  // the old wall went with its scene
    EXPECT_NEAR(keeper.velocity().x, 2, 1e-4f);
    // Read after the load, so the distance measured is travelled wholly in the new world: 2 units
    // in 60 frames.
    Vec2 before = keeper.position();
    Frames(60);
    EXPECT_NEAR(keeper.position().x - before.x, 2, 0.05f);
    EXPECT_TRUE(log.enters.empty());
    // The ball's edge is now near 2.83 and this wall's face is at 5.5. The gap of 2.67 takes about
    // 1.3 seconds, so the 120 frames below are enough to reach it.
    Wall("NewWall", {6, 0}, {1, 4});
    Frames(120);
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].other, "NewWall");
}

}  // namespace
