// Colliders keep their fixtures from step to step and rebuild them only when what shapes them
// changes: their points or size edited in place, or a transform above them moved, turned or scaled.
#include "PhysicsTestSupport.hpp"

using namespace engine;

namespace {

using ColliderSync = physics_test::PhysicsTest;

}  // namespace

TEST_F(ColliderSync, EditsInPlaceReachTheFixturesAtTheNextQuery) {
    auto& o = Object("Piece", {0, 0});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    poly.paths = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    o.AddComponent<Rigidbody2D>();
    Frames(2);
    EXPECT_TRUE(poly.OverlapPoint({0.5f, 0.5f}));
    EXPECT_FALSE(poly.OverlapPoint({2.5f, 0.5f}));

    poly.paths[0][1] = {3, 0};  // one point moved, same count
    poly.paths[0][2] = {3, 1};
    EXPECT_TRUE(poly.OverlapPoint({2.5f, 0.5f}));

    poly.offset = {10, 0};
    EXPECT_TRUE(poly.OverlapPoint({12.5f, 0.5f}));
    EXPECT_FALSE(poly.OverlapPoint({0.5f, 0.5f}));

    auto& box = Wall("Box", {0, 20}, {1, 1});
    Frames(1);
    EXPECT_FALSE(box.OverlapPoint({1.5f, 20}));
    box.size = {4, 1};
    EXPECT_TRUE(box.OverlapPoint({1.5f, 20}));
    auto& ball = Ball("Ball", {0, 40}, 0.5f);
    Frames(1);
    auto* circle = ball.GetComponent<CircleCollider2D>();
    EXPECT_FALSE(circle->OverlapPoint({1.5f, 40}));
    circle->radius = 2;
    EXPECT_TRUE(circle->OverlapPoint({1.5f, 40}));
}

// Static colliders on children follow a moved, turned or scaled ancestor: the change above must
// reach the kept world values of everything below.
// The check reads the paths in place: a change in a later path, or in how the points are split
// into paths, is a change too.
TEST_F(ColliderSync, EveryPathEditReachesTheFixtures) {
    auto& o = Object("Piece", {0, 0});
    auto& poly = o.AddComponent<PolygonCollider2D>();
    poly.paths = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{5, 0}, {6, 0}, {6, 1}}};
    o.AddComponent<Rigidbody2D>();
    Frames(2);
    EXPECT_TRUE(poly.OverlapPoint({5.8f, 0.3f}));

    poly.paths[1][1] = {8, 0};  // last path, last coordinates
    poly.paths[1][2] = {8, 1};
    EXPECT_TRUE(poly.OverlapPoint({7.5f, 0.3f}));

    // The same points, moved one from the first path to the second: the square is a triangle now.
    poly.paths = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 1}, {5, 0}, {8, 0}, {8, 1}}};
    EXPECT_FALSE(poly.OverlapPoint({0.2f, 0.8f}));

    poly.paths.pop_back();
    EXPECT_FALSE(poly.OverlapPoint({7.5f, 0.3f}));
    EXPECT_TRUE(poly.OverlapPoint({0.8f, 0.2f}));
    poly.paths.push_back({{10, 0}, {11, 0}, {11, 1}});
    EXPECT_TRUE(poly.OverlapPoint({10.8f, 0.3f}));
}

TEST_F(ColliderSync, StaticChildCollidersFollowTheirAncestors) {
    auto& root = Object("Root", {0, 0});
    auto& mid = GameObject::Create("Mid", &root.transform());
    mid.transform().SetLocalPosition({2, 0, 0});
    auto& leaf = GameObject::Create("Leaf", &mid.transform());
    leaf.transform().SetLocalPosition({1, 0, 0});
    auto& box = leaf.AddComponent<BoxCollider2D>();
    box.size = {0.5f, 0.5f};
    Frames(1);
    EXPECT_TRUE(box.OverlapPoint({3, 0}));

    root.transform().SetPosition(Vec2{0, 5});
    EXPECT_TRUE(box.OverlapPoint({3, 5}));
    EXPECT_FALSE(box.OverlapPoint({3, 0}));

    root.transform().SetLocalRotation(90);  // (3, 0) turns to (0, 3) about the root
    EXPECT_TRUE(box.OverlapPoint({0, 8}));

    root.transform().SetLocalScale({2, 2, 1});  // then twice as far, and twice the size
    EXPECT_TRUE(box.OverlapPoint({0, 11}));
    EXPECT_TRUE(box.OverlapPoint({0.4f, 11}));

    // A new parent: the leaf keeps its place in the world, then follows the new one.
    auto& other = Object("Other", {-10, 0});
    leaf.transform().SetParent(&other.transform(), true);
    EXPECT_TRUE(box.OverlapPoint({0, 11}));
    other.transform().Translate({0, -1});
    EXPECT_TRUE(box.OverlapPoint({0, 10}));
}

// A callback that switches another collider off gets that collider's exit delivered inside it; the
// delivery it interrupted goes on to its other receivers with its own contact points.
TEST_F(ColliderSync, NestedDeliveryLeavesTheInterruptedOneWhole) {
    struct SwitchOff : Component {
        Collider2D* target = nullptr;
        void OnCollisionEnter2D(const Collision2D&) override {
            if (target) target->SetEnabled(false);
            target = nullptr;
        }
    };
    PhysicsSettings s = world().settings();
    s.gravity = {0, -10};
    world().SetSettings(s);
    auto& resting = Ball("Resting", {20, 1.0f}, 0.5f);  // on its floor, touching from the start
    auto& floorLog = Wall("Floor", {20, 0}, {10, 1}).gameObject().AddComponent<physics_test::ContactLog>();
    Frames(2);
    ASSERT_EQ(floorLog.enters.size(), 1u);

    auto& falling = Ball("Falling", {0, 3}, 0.5f);
    Wall("Ground", {0, 0}, {10, 1});
    falling.gameObject().AddComponent<SwitchOff>().target = resting.GetComponent<CircleCollider2D>();
    auto& fallingLog = falling.gameObject().AddComponent<physics_test::ContactLog>();
    Frames(60);
    EXPECT_EQ(floorLog.exits.size(), 1u);  // delivered inside the falling ball's enter
    ASSERT_EQ(fallingLog.enters.size(), 1u);
    EXPECT_EQ(fallingLog.enters[0].other, "Ground");
    ASSERT_FALSE(fallingLog.enters[0].contacts.empty());
    for (const ContactPoint2D& p : fallingLog.enters[0].contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3);  // from the ground up towards the ball
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    }
}
