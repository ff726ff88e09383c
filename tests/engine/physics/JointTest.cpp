// Joints over Box2D's: set up from templates and code, made once both bodies exist, gone with their
// bodies, cut by segments, and handed to the piece that holds their anchor when their body is cut.
#include "engine/physics/Joint2D.hpp"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/slicing/JointCutting.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;

class JointTest : public physics_test::PhysicsTest {
  protected:
    JointTest() {
        engine::PhysicsSettings s = world().settings();
        s.gravity = {0, -10};
        world().SetSettings(s);
    }

    // A dynamic 1 x 1 box, cuttable, hung from the world point `pin` by a rope to its top.
    engine::Rigidbody2D& HangingBox(Vec2 at, Vec2 pin) {
        GameObject& o = Object("box", at);
        auto& poly = o.AddComponent<engine::PolygonCollider2D>();
        poly.paths = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        o.AddComponent<engine::slicing::Slicer2D>();
        auto& rope = o.AddComponent<engine::DistanceJoint2D>();
        rope.anchor = {0, 0.5f};
        rope.connectedAnchor = pin;
        return body;
    }
};

TEST_F(JointTest, RopeHoldsABodyUntilASegmentCutsIt) {
    auto& body = HangingBox({0, 0}, {0, 2});
    Frames(60);
    EXPECT_NEAR(body.position().y, 0, 0.05f) << "held at the rope's length";
    auto* rope = body.GetComponent<engine::DistanceJoint2D>();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->built());
    EXPECT_NEAR(rope->distance, 1.5f, 1e-4f) << "measured when made";

    // A segment that misses the rope leaves it; one across it breaks it and the body falls.
    EXPECT_EQ(engine::slicing::JointCutting::CutAlong({-1, 3}, {1, 3}), 0);
    EXPECT_EQ(engine::slicing::JointCutting::CutAlong({-1, 1.2f}, {1, 1.2f}), 1);
    EXPECT_TRUE(rope->broken());
    Frames(30);
    EXPECT_LT(body.position().y, -1);
    EXPECT_EQ(body.GetComponent<engine::DistanceJoint2D>(), nullptr) << "a broken joint removes itself";
}

TEST_F(JointTest, JointsAreMadeFromTemplatesAndGoWithTheirBody) {
    // A hinge between two bodies; the second body is made after the joint's own.
    GameObject& door = Object("door", {1, 0});
    door.AddComponent<engine::BoxCollider2D>().size = {2, 0.2f};
    door.AddComponent<engine::Rigidbody2D>();
    auto& hinge = door.AddComponent<engine::RevoluteJoint2D>();
    hinge.anchor = {-1, 0};
    GameObject& post = Object("post", {0, 0});
    post.AddComponent<engine::BoxCollider2D>().size = {0.2f, 0.2f};
    hinge.connectedBody = &post.AddComponent<engine::Rigidbody2D>();
    post.GetComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Static;
    hinge.Rebuild();
    Frames(60);
    // The door swings down about the post; its free end goes below the hinge, its hinge end stays.
    EXPECT_NEAR((hinge.WorldAnchor() - Vec2{0, 0}).Length(), 0, 0.05f);
    EXPECT_LT(door.transform().TransformPoint({1, 0}).y, -0.5f);

    engine::Destroy(&post);
    Frames(1);
    EXPECT_EQ(door.GetComponent<engine::RevoluteJoint2D>(), nullptr) << "gone with the connected body";
    const float y = door.transform().position().y;
    Frames(90);
    EXPECT_LT(door.transform().position().y, y - 3) << "and the door falls free";
}

TEST_F(JointTest, ABadJointIsDroppedWithAWarning) {
    GameObject& o = Object("self", {0, 0});
    o.AddComponent<engine::CircleCollider2D>();
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    auto& weld = o.AddComponent<engine::WeldJoint2D>();
    weld.connectedBody = &body;
    weld.Rebuild();
    Frames(2);
    EXPECT_EQ(o.GetComponent<engine::WeldJoint2D>(), nullptr);
    EXPECT_TRUE(log_.Contains("joins its body to itself"));
}

TEST_F(JointTest, ACutBodyHandsItsRopeToThePieceUnderTheAnchor) {
    auto& body = HangingBox({0, 0}, {0, 2});
    Frames(5);
    engine::slicing::SliceResult r;
    ASSERT_TRUE(engine::slicing::Slicing::LinearCut(*body.GetComponent<engine::slicing::Slicer2D>(), {-2, 0},
                                                    {2, 0}, r));
    ASSERT_EQ(r.pieces.size(), 2u);
    Frames(60);
    int held = 0, falling = 0;
    for (const auto& p : r.pieces) {
        ASSERT_TRUE(p);
        const bool hasRope = p->GetComponent<engine::DistanceJoint2D>() != nullptr;
        held += hasRope;
        if (!hasRope) falling += p->transform().position().y < -2;
        if (hasRope) {
            EXPECT_GT(p->transform().position().y, -0.6f);
        }
    }
    EXPECT_EQ(held, 1) << "only the top piece keeps the rope";
    EXPECT_EQ(falling, 1);
}

TEST_F(JointTest, AHingeIsCutOnlyNearItsPin) {
    // The hinge's connected anchor is far from its pin: a hinge is cut at its point, not along a line.
    GameObject& flap = Object("flap", {0, 0});
    flap.AddComponent<engine::BoxCollider2D>().size = {0.4f, 2};
    flap.AddComponent<engine::Rigidbody2D>();
    auto& hinge = flap.AddComponent<engine::RevoluteJoint2D>();
    hinge.anchor = {0, 1};
    hinge.connectedAnchor = {0, 1};
    hinge.cutRadius = 0.3f;
    Frames(1);
    EXPECT_EQ(engine::slicing::JointCutting::CutAlong({-1, 0.5f}, {1, 0.5f}), 0) << "0.5 below the pin";
    EXPECT_EQ(engine::slicing::JointCutting::CutAlong({-1, 0.8f}, {-0.5f, 0.8f}), 0) << "short of it";
    EXPECT_EQ(engine::slicing::JointCutting::CutAlong({-1, 0.8f}, {1, 0.8f}), 1) << "0.2 below it";
}

TEST_F(JointTest, PrismaticSlidesAlongItsAxisOnly) {
    GameObject& o = Object("slider", {0, 0});
    o.AddComponent<engine::BoxCollider2D>().size = {0.5f, 0.5f};
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    auto& slide = o.AddComponent<engine::PrismaticJoint2D>();
    slide.angle = 90;  // vertical
    slide.useLimits = true;
    slide.lowerTranslation = -1;
    slide.upperTranslation = 0;
    slide.connectedAnchor = {0, 0};
    Frames(120);
    EXPECT_NEAR(body.position().x, 0, 1e-3f);
    EXPECT_NEAR(body.position().y, -1, 0.05f) << "falls to the lower limit";
}

}  // namespace
