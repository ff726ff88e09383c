/*
 * Checks the shadow copy that WallShadow makes for a wall sprite. The component looks up a shadow
 * picture matching the wall's own, places a stripped copy beside the wall under the same parent,
 * and then either goes idle or keeps following, depending on whether something turns the wall. The
 * temporary root holds one wall picture with a shadow; one test adds another without.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "game/gameplay/WallShadow.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using namespace game;
using engine::GameObject;
using engine::Vec3;

namespace {

class WallShadowTest : public EngineTest {
  protected:
    WallShadowTest() {
        assets_.Picture("Image/wall/bar");
        assets_.Picture("Image/shadow/bar_shadow", 6, 3);
    }
    GameObject& Wall(engine::Transform* parent, const char* picture = "Image/wall/bar") {
        auto& w = GameObject::Create("wall", parent);
        w.SetLayer(10);
        auto& spr = w.AddComponent<engine::SpriteRenderer>();
        spr.sprite = picture;
        spr.sortingOrder = 2;
        // The collider and body are here so that a test can show the shadow copy does not carry
        // them; a copy that kept them would take part in physics.
        w.AddComponent<engine::BoxCollider2D>();
        auto& body = w.AddComponent<engine::Rigidbody2D>();
        body.bodyType = engine::RigidbodyType2D::Kinematic;
        return w;
    }
    static void ExpectNear(Vec3 got, Vec3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    TempAssets assets_;
};

}  // namespace

TEST_F(WallShadowTest, AStaticWallGetsAPlainShadowCopyPlacedOnce) {
    auto& level = GameObject::Create("level");
    auto& wall = Wall(&level.transform());
    wall.transform().SetPosition(Vec3{1, 2, 8});
    wall.transform().SetLocalRotation(30);
    wall.transform().SetLocalScale({2, 1, 1});
    auto& shadow = wall.AddComponent<WallShadow>();
    Frames(1);

    ASSERT_TRUE(shadow.shadowspr);
    auto& copy = shadow.shadowspr->gameObject();
    EXPECT_EQ(copy.transform().parent(), &level.transform());
    EXPECT_EQ(shadow.shadowspr->sprite, "Image/shadow/bar_shadow");
    EXPECT_EQ(shadow.shadowspr->sortingOrder, 0);
    EXPECT_EQ(copy.layer(), 0);
    EXPECT_EQ(copy.GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(copy.GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_EQ(copy.GetComponent<WallShadow>(), nullptr);
    // The offset is (0.2, -0.2) in world units, with depth set to 10: (1, 2, 8) becomes (1.2, 1.8,
    // 10). The wall's rotation of 30 and x scale of 2 do not affect it.
    ExpectNear(copy.transform().position(), {1.2f, 1.8f, 10});
    EXPECT_NEAR(copy.transform().rotation(), 30, 1e-4f);
    EXPECT_EQ(copy.transform().localScale(), (Vec3{2, 1, 1}));
    EXPECT_FALSE(shadow.enabled());  // nothing moves it

    shadow.ClearShadow();
    Frames(1);
    // Only the wall is left under the level; the frame before this gives the removal time to take
    // effect.
    EXPECT_EQ(level.transform().childCount(), 1);
}

TEST_F(WallShadowTest, AWallOnARotatingParentKeepsItsWorldOffsetWhileItTurns) {
    auto& fan = GameObject::Create("fan");
    auto& spin = fan.AddComponent<AutoRotation>();
    // Three degrees a frame over 20 frames is about 60 degrees, which lifts a wall 2 units out to
    // y = 2 * sin 60, about 1.73.
    spin.rotate = 3;
    auto& wall = Wall(&fan.transform());
    wall.transform().SetLocalPosition({2, 0, 8});
    auto& shadow = wall.AddComponent<WallShadow>();
    Frames(20);

    ASSERT_TRUE(shadow.shadowspr);
    EXPECT_TRUE(shadow.enabled());
    const Vec3 w = wall.transform().position();
    EXPECT_GT(w.y, 1.0f);  // the wall has swung round
    // The offset stays fixed in world space. Had it turned with the parent, the shadow would have
    // circled round the wall.
    ExpectNear(shadow.shadowspr->transform().position(), {w.x + 0.2f, w.y - 0.2f, 10});
    EXPECT_NEAR(shadow.shadowspr->transform().rotation(), wall.transform().rotation(), 1e-3f);
}

TEST_F(WallShadowTest, AWallWithoutAShadowPictureKeepsNoShadow) {
    auto& level = GameObject::Create("level");
    auto& wall = Wall(&level.transform(), "Image/wall/plain");
    // The wall picture itself exists, but no plain_shadow is written, so it is the missing shadow
    // that is tested.
    assets_.Picture("Image/wall/plain");
    wall.AddComponent<WallShadow>();
    auto& bare = GameObject::Create("bare", &level.transform());
    bare.AddComponent<WallShadow>();
    Frames(2);
    EXPECT_EQ(wall.GetComponent<WallShadow>(), nullptr);
    EXPECT_EQ(bare.GetComponent<WallShadow>(), nullptr);
    // The wall and the bare object remain, so no half-made copy was left behind.
    EXPECT_EQ(level.transform().childCount(), 2);
}
