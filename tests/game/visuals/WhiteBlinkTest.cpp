/*
 * Checks the flash a wall shows when hit: a jump toward the flash colour, a short hold, a fade
 * back, then idle. The fixture runs one frame after adding the component, so tests begin with it
 * already started. StartBlink sets the colour at once and frames drive the rest; the resting
 * colour has to survive repeated hits, since each fade returns to it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/gameplay/WhiteBlink.hpp"
#include "support/EngineTest.hpp"

using namespace game;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kWall{0.2f, 0.4f, 0.6f, 1};

class WhiteBlinkTest : public EngineTest {
  protected:
    WhiteBlinkTest() {
        auto& o = GameObject::Create("wall");
        spr_ = &o.AddComponent<engine::SpriteRenderer>();
        spr_->color = kWall;
        blink_ = &o.AddComponent<WhiteBlink>();
        Frames(1);
    }
    void ExpectColor(Color got, Color want) {
        EXPECT_NEAR(got.r, want.r, 1e-4f);
        EXPECT_NEAR(got.g, want.g, 1e-4f);
        EXPECT_NEAR(got.b, want.b, 1e-4f);
        EXPECT_NEAR(got.a, want.a, 1e-4f);
    }
    engine::SpriteRenderer* spr_ = nullptr;
    WhiteBlink* blink_ = nullptr;
};

}  // namespace

TEST_F(WhiteBlinkTest, TheComboLevelSetsHowFarTheWallMovesTowardTheFlashColour) {
    struct Case {
        int level;
        float factor;
    };
    // The hits follow one another without a frame between, yet each expectation is computed from
    // kWall, so a new hit must not build on the colour left by the last. For level 0, red goes
    // from 0.2 to 0.2 + 0.8 * 0.1 = 0.28.
    for (const Case c : {Case{0, 0.1f}, Case{1, 0.3f}, Case{2, 0.6f}, Case{3, 1.0f}}) {
        blink_->StartBlink(c.level);
        ExpectColor(spr_->color, Color::Lerp(kWall, Color::White(), c.factor));
    }
    WhiteBlink::TargetWhiteColor = {1, 0, 0, 0.5f};
    blink_->StartBlink(3);
    // Level 3 has factor 1, so the flash colour replaces the wall's completely, alpha included.
    ExpectColor(spr_->color, {1, 0, 0, 0.5f});
}

TEST_F(WhiteBlinkTest, HoldsThenFadesBackOverNineteenFramesAndGoesIdle) {
    EXPECT_FALSE(blink_->enabled());  // idle until the first hit
    blink_->StartBlink(3);
    EXPECT_TRUE(blink_->enabled());
    Frames(2);
    ExpectColor(spr_->color, Color::White());  // held for 0.05 s
    int fadeFrames = 0;
    while (blink_->isStartBlink && fadeFrames < 100) {
        Frames(1);
        ++fadeFrames;
    }
    // The frame that ends the hold takes the first step of 0.05; the 20th passes 1 and restores.
    EXPECT_EQ(fadeFrames, 20);
    // An exact comparison, unlike the tolerant one used during the flash: the end of the fade must
    // put back the stored colour, not a rounded blend.
    EXPECT_EQ(spr_->color, kWall);
    EXPECT_FALSE(blink_->enabled());
}

TEST_F(WhiteBlinkTest, ASecondHitDuringTheFadeRestartsFromTheFullFlashAndNeverDrifts) {
    blink_->StartBlink(2);
    const Color flash = spr_->color;
    Frames(10);
    EXPECT_NE(spr_->color, flash);
    blink_->StartBlink(2);
    ExpectColor(spr_->color, flash);
    Frames(2);
    ExpectColor(spr_->color, flash);  // held again
    // Forty frames are more than the hold and the fade need together. Ending on kWall shows that
    // the second hit did not take the half-faded colour as the resting one.
    Frames(40);
    EXPECT_EQ(spr_->color, kWall);
}

TEST_F(WhiteBlinkTest, ChildrenAreFlashedWhenTheObjectHasNoSprite) {
    auto& parent = GameObject::Create("pair");
    auto& a = GameObject::Create("a", &parent.transform()).AddComponent<engine::SpriteRenderer>();
    auto& b = GameObject::Create("b", &parent.transform()).AddComponent<engine::SpriteRenderer>();
    // The two children differ so that the restored colour shows which one was remembered: a single
    // colour is kept for all of them, and the last child's wins.
    a.color = {0, 0, 0, 1};
    b.color = {0, 1, 0, 1};
    auto& blink = parent.AddComponent<WhiteBlink>();
    blink.StartBlink(3);
    EXPECT_EQ(a.color, Color::White());
    EXPECT_EQ(b.color, Color::White());
    Frames(40);
    EXPECT_EQ(a.color, (Color{0, 1, 0, 1}));  // both return to the last one's colour
    EXPECT_EQ(b.color, (Color{0, 1, 0, 1}));

    auto& bare = GameObject::Create("bare").AddComponent<WhiteBlink>();
    bare.StartBlink(3);
    // With no sprite on the object or below it there is nothing to flash, so the blink must not
    // start.
    EXPECT_FALSE(bare.isStartBlink);
}
