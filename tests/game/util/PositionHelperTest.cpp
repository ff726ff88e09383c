/*
 * Checks the conversion between world positions and screen units, along with the screen bounds and
 * distance helpers built around it. The scale comes from the static AppConfig fields, and the
 * first test changes them midway to show that it is worked out anew on each call.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/AppConfig.hpp"
#include "game/util/PositionHelper.hpp"
#include "support/EngineTest.hpp"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {
class PositionHelperTest : public EngineTest {};
}  // namespace

TEST_F(PositionHelperTest, ScaleFollowsTheScreenHeightAndCameraSizeOnEveryCall) {
    EXPECT_FLOAT_EQ(PositionHelper::WorldToScreenRate(), 100);
    EXPECT_FLOAT_EQ(PositionHelper::ScreenToWorldToRate(), 0.01f);
    auto& o = engine::GameObject::Create("o");
    o.transform().SetPosition(Vec3{1.5f, -2, 4});
    EXPECT_EQ(PositionHelper::GetPos(o), (Vec2{150, -200}));

    // The scale is the height divided by twice the camera size: 2340 / (2 x 7.8) = 150. World x
    // 1.5 then reads as 225, and a screen y of 300 is stored as world y 2.
    AppConfig::SCREEN_HEIGHT = 2340;
    AppConfig::CameraSize = 7.8f;
    EXPECT_NEAR(PositionHelper::WorldToScreenRate(), 150, 1e-3f);
    EXPECT_NEAR(PositionHelper::GetScreenPosX(o.transform()), 225, 1e-2f);

    PositionHelper::SetPosY(o.transform(), 300);
    EXPECT_NEAR(o.transform().position().y, 2, 1e-5f);
    EXPECT_FLOAT_EQ(o.transform().position().z, 4);  // kept
    PositionHelper::SetPosValue(o.transform(), 150, 150);
    EXPECT_NEAR(o.transform().position().x, 1, 1e-5f);
    EXPECT_FLOAT_EQ(o.transform().position().z, 0);  // a whole position drops z
}

TEST_F(PositionHelperTest, ScreenAreaAndDistances) {
    // The area is not centred on zero: x = 650 is still inside while x = -600 is already out.
    EXPECT_FALSE(PositionHelper::IsPosOutOfScreen({650, 0}));
    EXPECT_TRUE(PositionHelper::IsPosOutOfScreen({-600, 0}));
    EXPECT_TRUE(PositionHelper::IsPosOutOfScreen({0, 941}));
    EXPECT_FALSE(PositionHelper::IsPosOutOfScreen({0, -840}));
    // The distance is the larger of the two axis differences, here 3, not their sum or the
    // straight line.
    EXPECT_FLOAT_EQ(PositionHelper::GetXYAbsDistance(Vec2{0, 0}, Vec2{-3, 2}), 3);
    EXPECT_TRUE(PositionHelper::IsAreaContainPos({1, 1}, {0, 0}, {2, 2}));  // bounds included
    EXPECT_FALSE(PositionHelper::IsAreaContainPos({1.01f, 0}, {0, 0}, {2, 2}));

    auto& o = engine::GameObject::Create("o");
    o.transform().SetLocalRotation(90);
    // The facing direction is the object's up axis, so a turn of 90 points it left.
    const Vec2 face = PositionHelper::GetFaceDir(o.transform());
    EXPECT_NEAR(face.x, -1, 1e-5f);
    EXPECT_NEAR(face.y, 0, 1e-5f);
}
