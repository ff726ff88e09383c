/*
 * Checks that the pictures the game asks for by path can be loaded, and that the shot effect has
 * real artwork and ends by itself. The fixture sets no resource root of its own, so the lookups go
 * to the root already in force rather than to pictures made for the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"
#include "game/gameplay/GlowFade.hpp"
#include "game/util/Texture2DHelper.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {
class PicturesTest : public EngineTest {};
}  // namespace

TEST_F(PicturesTest, EveryPictureTheGameNamesIsShipped) {
    std::vector<std::string> paths = {"Image/Planet/wq_01", "Image/Planet/wq_03", "DbAni/TX/shoot_glow"};
    for (const char* c : {"green", "yello", "violet", "blue", "red"}) {
        paths.push_back(std::string("Sprites/Flare_") + c);
        paths.push_back(std::string("Sprites/Flare_") + c + "_big");
    }
    for (int n = 1; n <= 3; ++n) paths.push_back("Image/BG/bg_" + std::to_string(n));
    for (int n = 1; n <= 3; ++n) {
        paths.push_back("Image/Wall/wall_" + std::to_string(n));
        paths.push_back("Image/shadow/wall_" + std::to_string(n) + "_shadow");
    }
    for (int n : {1, 2, 3, 4, 6}) paths.push_back("Image/Laser/laser_" + std::to_string(n));
    // The path is added to each message because one loop covers the entire list; a null texture
    // stops the test at the first missing picture.
    for (const auto& p : paths) {
        auto t = Texture2DHelper::GetInstance().GetTextrue(p);
        ASSERT_NE(t, nullptr) << p;
        EXPECT_GT(t->width(), 1) << p;
    }
    // The big spark is the larger picture.
    EXPECT_GT(Texture2DHelper::GetInstance().GetTextrue("Sprites/Flare_red_big")->width(),
              Texture2DHelper::GetInstance().GetTextrue("Sprites/Flare_red")->width());
}

TEST_F(PicturesTest, TheShotEffectPlaysOnceAndRemovesItself) {
    auto* fx = engine::Templates::Instantiate("DbAni/TX/ShootEffect");
    ASSERT_NE(fx, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested after the effect has
    // gone, when the raw pointer must no longer be used.
    engine::Ref<engine::GameObject> ref(fx);
    auto* display = fx->GetComponent<engine::skeleton::ArmatureDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->armature(), nullptr);
    ASSERT_NE(display->armature()->atlas(), nullptr);
    EXPECT_FALSE(engine::Texture2D::IsStandIn(*display->armature()->atlas()->pages.front()));
    Frames(9);  // about half its 8 frames at 24 a second
    ASSERT_TRUE(ref);
    // Eight frames at 24 a second last a third of a second, or 20 engine frames at 60 a second. 9
    // + 12 = 21 is just past the end.
    Frames(12);
    EXPECT_FALSE(ref);
}
