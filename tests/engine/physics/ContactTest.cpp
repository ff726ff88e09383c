#include <gtest/gtest.h>

#include "PhysicsTestSupport.hpp"

using namespace engine;
using physics_test::ContactLog;

namespace {

class Contacts : public physics_test::PhysicsTest {};

// A bullet at 115 units/s travels almost 2 units a step, ten times the wall's thickness.
TEST_F(Contacts, FastBodyHitsThinWallOnceWithItsPointAndNormal) {
    for (auto wallType : {RigidbodyType2D::Static, RigidbodyType2D::Kinematic}) {
        SCOPED_TRACE(static_cast<int>(wallType));
        auto& wall = Wall("Wall", {-10, 0}, {0.2f, 8});
        if (wallType == RigidbodyType2D::Kinematic)
            wall.gameObject().AddComponent<Rigidbody2D>().bodyType = wallType;
        auto& wallLog = wall.gameObject().AddComponent<ContactLog>();
        auto& bullet = Ball("Bullet", {0, 0.5f}, 0.1f, 9);
        bullet.collisionDetectionMode = CollisionDetectionMode2D::Continuous;
        bullet.SetVelocity({-115, 0});
        auto& log = bullet.gameObject().AddComponent<ContactLog>();

        Frames(30);
        ASSERT_EQ(log.enters.size(), 1u);
        EXPECT_EQ(log.enters[0].other, "Wall");
        ASSERT_FALSE(log.enters[0].contacts.empty());
        ContactPoint2D c = log.enters[0].contacts[0];
        EXPECT_NEAR(c.point.x, -9.9f, 0.02f);  // the wall's face
        EXPECT_NEAR(c.point.y, 0.5f, 0.02f);
        EXPECT_NEAR(c.normal.x, 1, 1e-4f);  // from the wall towards the bullet
        EXPECT_NEAR(c.normal.y, 0, 1e-4f);
        EXPECT_NEAR(log.enters[0].relativeVelocity.x, 115, 0.5f);
        EXPECT_GT(bullet.position().x, -9.91f);  // did not pass through
        ASSERT_EQ(wallLog.enters.size(), 1u);
        EXPECT_NEAR(wallLog.enters[0].contacts[0].normal.x, -1, 1e-4f);  // the other way for the wall

        Destroy(&wall.gameObject());
        Destroy(&bullet.gameObject());
        Frames(1);
    }
}

TEST_F(Contacts, LayerMatrixDecidesWhatTouches) {
    PhysicsSettings s = world().settings();
    s.SetCollides(9, 0, false);
    world().SetSettings(s);
    auto& target = Wall("Target", {-5, 0}, {1, 8}, 0);
    auto& targetLog = target.gameObject().AddComponent<ContactLog>();
    Wall("Wall", {-10, 0}, {1, 8}, 12);
    auto& bullet = Ball("Bullet", {0, 0}, 0.1f, 9);
    bullet.SetVelocity({-60, 0});
    auto& log = bullet.gameObject().AddComponent<ContactLog>();

    Frames(20);
    ASSERT_EQ(log.enters.size(), 1u);  // through the target, stopped by the wall
    EXPECT_EQ(log.enters[0].other, "Wall");
    EXPECT_TRUE(targetLog.enters.empty());
    EXPECT_LT(bullet.position().x, -9);

    // A layer change at run time takes effect before the next step.
    target.gameObject().SetLayer(12);
    bullet.transform().SetPosition(Vec2{0, 0});
    bullet.SetVelocity({-60, 0});
    Frames(20);
    ASSERT_EQ(log.enters.size(), 2u);
    EXPECT_EQ(log.enters[1].other, "Target");
}

TEST_F(Contacts, TriggerEntryAndExitAreDeliveredOnceToBothSides) {
    auto& area = Object("Bomb", {-5, 0}).AddComponent<CircleCollider2D>();
    area.radius = 1;
    area.isTrigger = true;
    auto& areaLog = area.gameObject().AddComponent<ContactLog>();
    auto& bullet = Ball("Bullet", {0, 0}, 0.1f);
    bullet.SetVelocity({-10, 0});
    auto& log = bullet.gameObject().AddComponent<ContactLog>();

    Frames(90);
    EXPECT_EQ(log.triggerEnters, std::vector<std::string>{"Bomb"});
    EXPECT_EQ(log.triggerExits, std::vector<std::string>{"Bomb"});
    EXPECT_EQ(areaLog.triggerEnters, std::vector<std::string>{"Bullet"});
    EXPECT_TRUE(log.enters.empty());  // a trigger does not collide
    EXPECT_LT(bullet.position().x, -10);
}

// At 115 units/s a bullet is never inside this small area at the end of a step: only its path is.
TEST_F(Contacts, ContinuousBodyEntersSmallTriggerItFliesThroughWithinOneStep) {
    auto& area = Object("Switch", {-2.9f, 0}).AddComponent<CircleCollider2D>();
    area.radius = 0.3f;
    area.isTrigger = true;
    auto& areaLog = area.gameObject().AddComponent<ContactLog>();
    auto& bullet = Ball("Bullet", {0, 0}, 0.05f);
    bullet.collisionDetectionMode = CollisionDetectionMode2D::Continuous;
    bullet.SetVelocity({-115, 0});
    auto& log = bullet.gameObject().AddComponent<ContactLog>();

    Frames(10);
    EXPECT_EQ(log.triggerEnters, std::vector<std::string>{"Switch"});
    EXPECT_EQ(log.triggerExits, std::vector<std::string>{"Switch"});
    EXPECT_EQ(areaLog.triggerEnters, std::vector<std::string>{"Bullet"});
    EXPECT_LT(bullet.position().x, -15);
}

// A polygon split into several convex fixtures is still one collider: one enter, one exit.
TEST_F(Contacts, CompoundColliderReportsOnePairOnce) {
    auto& floor = Object("Floor", {0, 0}, 12).AddComponent<PolygonCollider2D>();
    floor.paths = {{{-4, -1}, {4, -1}, {4, 1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {-4, 1}}};  // a U
    auto& box = Object("Box", {0, 2.0f}).AddComponent<BoxCollider2D>();
    box.size = {6, 1};
    auto& rb = box.gameObject().AddComponent<Rigidbody2D>();
    rb.SetVelocity({0, -5});
    auto& log = box.gameObject().AddComponent<ContactLog>();

    Frames(30);
    EXPECT_GT(floor.shapeCount(), 1);
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_TRUE(log.exits.empty());
    rb.SetVelocity({0, 10});
    Frames(30);
    EXPECT_EQ(log.exits.size(), 1u);
}

// Rebuilding the fixtures of a scaled object must not look like a new contact: a bullet would bounce twice.
TEST_F(Contacts, ScaleChangeKeepsTouchingContactWithoutNewEnter) {
    auto& wall = Wall("Wall", {0, 0}, {10, 1});
    auto& ball = Ball("Ball", {0, 1.0f}, 0.5f);
    ball.gravityScale = 1;
    PhysicsSettings s = world().settings();
    s.gravity = {0, -10};
    world().SetSettings(s);
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    Frames(30);
    ASSERT_EQ(log.enters.size(), 1u);
    int before = wall.shapeCount();
    for (int i = 0; i < 10; ++i) {
        wall.transform().SetLocalScale({1.0f + 0.01f * static_cast<float>(i), 1, 1});
        Frames(1);
    }
    EXPECT_EQ(before, wall.shapeCount());
    EXPECT_EQ(log.enters.size(), 1u);
    EXPECT_TRUE(log.exits.empty());
    // Shrinking it away from the ball does end the contact.
    wall.transform().SetLocalScale({1, 0.01f, 1});
    ball.gravityScale = 0;
    Frames(2);
    EXPECT_EQ(log.exits.size(), 1u);
}

// Movers and tweens write transforms; the body must be where the transform says before each step.
TEST_F(Contacts, BodyMovedByCodeCollidesWhereItIs) {
    struct Mover : Component {
        void Update() override { transform().Translate({0.25f, 0}); }
    };
    auto& paddle = Object("Paddle", {0, 0}).AddComponent<BoxCollider2D>();
    paddle.gameObject().AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    paddle.gameObject().AddComponent<Mover>();
    auto& ball = Ball("Ball", {5, 0}, 0.5f);
    auto& log = ball.gameObject().AddComponent<ContactLog>();

    int frames = 0;
    while (log.enters.empty() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(log.enters.size(), 1u);
    // The paddle's face (x + 0.5) reaches the ball's (4.5) after 16 moves of 0.25.
    EXPECT_NEAR(frames, 17, 1);
    EXPECT_NEAR(log.enters[0].contacts[0].point.x, 4.5f, 0.3f);
    EXPECT_NEAR(log.enters[0].contacts[0].normal.x, 1, 1e-3f);

    // A query right after a move, in the same frame, sees the new place.
    paddle.transform().SetPosition(Vec2{-20, 0});
    EXPECT_TRUE(paddle.OverlapPoint({-20, 0}));
}

TEST_F(Contacts, DestroyingObjectsInsideContactCallbackIsSafe) {
    auto& wall = Wall("Wall", {-3, 0}, {1, 4});
    auto& bystander = Ball("Bystander", {-3, 2.4f}, 0.5f);  // rests against the wall's top
    bystander.SetVelocity({0, -1});
    auto& bystanderLog = bystander.gameObject().AddComponent<ContactLog>();
    auto& bullet = Ball("Bullet", {0, 0}, 0.1f);
    bullet.SetVelocity({-50, 0});
    auto& log = bullet.gameObject().AddComponent<ContactLog>();
    int bulletEnters = 0;
    log.onEnter = [&](const Collision2D& c) {
        ++bulletEnters;
        Destroy(c.gameObject);  // the wall
        Destroy(&bullet.gameObject());
        EXPECT_EQ(c.collider->name(), "Wall");  // still there for the rest of the frame
    };
    Ref<GameObject> wallRef(&wall.gameObject()), bulletRef(&bullet.gameObject());

    Frames(20);
    EXPECT_FALSE(wallRef);
    EXPECT_FALSE(bulletRef);
    EXPECT_EQ(bulletEnters, 1);
    // The survivor hears that its contact with the destroyed wall ended.
    ASSERT_EQ(bystanderLog.enters.size(), 1u);
    ASSERT_EQ(bystanderLog.exits.size(), 1u);
    EXPECT_EQ(bystanderLog.exits[0].other, "Wall");
    Frames(5);
}

TEST_F(Contacts, DisabledColliderAndSimulatedOffStopContacts) {
    Wall("Wall", {-3, 0}, {1, 4});
    auto& ball = Ball("Ball", {0, 0}, 0.25f);
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    ball.simulated = false;
    ball.SetVelocity({-20, 0});
    Frames(10);
    EXPECT_EQ(ball.position().x, 0);  // not simulated: not moving either
    ball.simulated = true;
    Frames(20);
    ASSERT_EQ(log.enters.size(), 1u);
    ball.GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(log.exits.size(), 0u);  // a switched-off collider hears nothing more itself
    ball.SetVelocity({-20, 0});
    Frames(20);
    EXPECT_LT(ball.position().x, -4);  // and no longer collides
}

}  // namespace

namespace {
class Quiet : public Component {};
// Each takes one hook and leaves the other to its default.
class Listening final : public Quiet {
  public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};
class Hitting final : public Component {
  public:
    int enters = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
};
}  // namespace

// Deliveries pass over a type once its default hook has run, never a type that takes the hook,
// even one derived from a passed-over type; each hook is judged on its own.
TEST_F(Contacts, EveryContactStillReachesTheTypesThatTakeIt) {
    auto& area = Object("Area", {-5, 0}).AddComponent<CircleCollider2D>();
    area.radius = 1;
    area.isTrigger = true;
    Wall("Wall", {-10, 0}, {1, 8});
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        auto& bullet = Ball("Bullet", {0, 0}, 0.1f);
        bullet.gameObject().AddComponent<Quiet>();
        auto& listening = bullet.gameObject().AddComponent<Listening>();
        auto& hitting = bullet.gameObject().AddComponent<Hitting>();
        bullet.SetVelocity({-20, 0});
        Frames(40);
        EXPECT_EQ(listening.enters, 1);
        EXPECT_EQ(hitting.enters, 1);
        Destroy(&bullet.gameObject());
        Frames(1);
    }
}
