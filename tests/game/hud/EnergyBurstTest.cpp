/*
 * Checks the energy gauge from charging through the burst it releases, with the one-time tip, the
 * first-play tap hint and the free burst offer around it. Tests set the energy or the cleared
 * percent on the laser manager, send the matching event, and then look at which widgets are
 * active. Presses go through the pointer, so a button has to be really up before it can be used.
 * Saved values outlive a screen, and two tests rely on that by opening the screen again.
 */
#include <gtest/gtest.h>

#include "HudScreen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/gameplay/Cannon.hpp"
#include "game/hud/ClickToBurstUI.hpp"
#include "game/hud/EnergyProgressUI.hpp"
#include "game/hud/FreeBurst.hpp"
#include "game/hud/TapTheScreenUI.hpp"
#include "game/hud/chargeUI.hpp"

namespace {

using game::chargeState;
using game::chargeUI;
using game::ClickToBurstUI;
using game::EventDispacher;
using game::GameEvent;

class EnergyBurstTest : public HudScreenTest {
  protected:
    void SetEnergy(game::LaserManager& lm, float rate) {
        // The other two energy amounts are cleared so that the gauge shows exactly `rate`,
        // whatever the level or an earlier step had stored.
        lm.EnergyOldStage = 0;
        lm.EnergyFromAD = 0;
        lm.EnergyThisStage = rate * lm.EnergyMax;
        EventDispacher::GetInstance().send(GameEvent::FlushEnergy);
    }
    // True when every cannon in the list carries the red texture. A missing cannon or renderer
    // counts as not red, so a false result only says that at least one cannon differs. The
    // comparison is by texture object, so it needs Load to hand out the same one for the same
    // path.
    static bool CannonsRed() {
        const auto red = engine::Texture2D::Load("Image/Planet/wq_03");
        for (const auto& c : game::LevelConfig::instance->cannonsList)
            if (!c || !c->cannonSPr || c->cannonSPr->texture() != red) return false;
        return true;
    }
};

TEST_F(EnergyBurstTest, OnlyAFullGaugeShowsTheBurstButtonWhoseTapFiresTheBurst) {
    auto& lm = Open(1);
    auto* charge = Widget<chargeUI>();
    auto* gauge = Widget<game::EnergyProgressUI>();
    ASSERT_TRUE(charge && gauge && charge->icon && charge->clickButton && charge->chargedEffect);
    ASSERT_NE(ClickToBurstUI::ui, nullptr);

    // Just below full, to show that the button needs the whole gauge and not a rounded value.
    SetEnergy(lm, 0.999f);
    EXPECT_EQ(charge->state, chargeState::charging);
    EXPECT_TRUE(charge->icon->gameObject().activeSelf()) << "the video icon while charging";
    EXPECT_FALSE(charge->clickButton->activeSelf());
    EXPECT_NEAR(gauge->img->fillAmount, 0.999f, 1e-5f);

    SetEnergy(lm, 1);
    EXPECT_EQ(charge->state, chargeState::chargMax);
    EXPECT_FALSE(charge->icon->gameObject().activeSelf());
    EXPECT_TRUE(IsUp(charge->clickButton.get()));
    EXPECT_TRUE(IsUp(&ClickToBurstUI::ui->gameObject())) << "the one-time tip points at it";

    Press(charge->clickButton.get());
    EXPECT_TRUE(lm.IsEnergyShooting());
    EXPECT_EQ(charge->state, chargeState::shooting);
    EXPECT_TRUE(charge->chargedEffect->activeSelf());
    EXPECT_FALSE(charge->clickButton->activeSelf());
    EXPECT_TRUE(CannonsRed());
    EXPECT_FALSE(ClickToBurstUI::ui->gameObject().activeSelf());
    EXPECT_TRUE(game::GameDataSave::GetBool("TipedBurst", false)) << "the tip is saved as seen";

    // The burst ends by itself as frames run; the 5 s bound makes a burst that never ends fail
    // instead of hang.
    ASSERT_TRUE(RunUntil([&] { return !lm.IsEnergyShooting(); }, 5));
    EXPECT_EQ(charge->state, chargeState::charging);
    EXPECT_FALSE(charge->chargedEffect->activeSelf());
    EXPECT_FALSE(CannonsRed());

    // A new game screen (an app restart) never shows the tip again.
    Open(1);
    ASSERT_NE(ClickToBurstUI::ui, nullptr);
    EXPECT_TRUE(ClickToBurstUI::ui->TipedBurst);
    // Takes the manager from `instance` again, because `lm` still refers to the one of the first
    // screen.
    SetEnergy(*game::LaserManager::instance, 1);
    EXPECT_FALSE(ClickToBurstUI::ui->gameObject().activeSelf());
}

TEST_F(EnergyBurstTest, AClearDuringABurstHidesTheGaugeWhileTheShotsGoOn) {
    auto& lm = Open(1);
    auto* charge = Widget<chargeUI>();
    SetEnergy(lm, 1);
    // Starts the burst directly instead of through the button, as only the clear that follows
    // matters here.
    lm.clickUseEnergy();
    ASSERT_TRUE(lm.IsEnergyShooting());
    // The clear arrives while shots are still pending: the gauge must go at once, but the burst
    // must not be cut short.
    SetPercent(lm, 100);
    EXPECT_FALSE(charge->gameObject().activeSelf()) << "hidden at once";
    ASSERT_TRUE(RunUntil([&] { return !lm.IsEnergyShooting(); }, 5)) << "the remaining shots are fired";
    EXPECT_EQ(charge->state, chargeState::charging) << "the state follows the gauge while hidden";
    EXPECT_FALSE(charge->gameObject().activeSelf());
    lm.Next(false);
    EXPECT_TRUE(charge->gameObject().activeSelf()) << "shown again at the next level start";
}

TEST_F(EnergyBurstTest, TheTapHintShowsOnlyOnLevelOneOfTheFirstPlay) {
    struct Case {
        int level;
        int clears;
        bool shown;
    };
    // Each of the last two rows breaks one condition, the level or the number of clears, so both
    // are shown to be needed.
    for (const Case& c : {Case{1, 0, true}, Case{2, 0, false}, Case{1, 1, false}}) {
        // Saved before Open, so the new screen finds the value when it sets up the hint.
        game::GameDataSave::SetInt("levelClearTime", c.clears);
        Open(c.level);
        ASSERT_NE(game::TapTheScreenUI::ui, nullptr);
        EXPECT_EQ(game::TapTheScreenUI::ui->gameObject().activeSelf(), c.shown) << c.level << "/" << c.clears;
        TapField();
        EXPECT_FALSE(game::TapTheScreenUI::ui->gameObject().activeSelf()) << "hidden at the first shot";
    }
}

TEST_F(EnergyBurstTest, TheFreeBurstOfferComesWithTheNextButtonAfterAClear) {
    auto& lm = Open(1);
    auto* offer = Widget<game::FreeBurst>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->gameObject().activeSelf());
    SetPercent(lm, 100);
    // 2.3 s are 138 frames, so the checks at 136 and 140 frames enclose the moment from both
    // sides.
    Frames(136);  // 2.27 s
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_FALSE(IsUp(Buttons().next));
    Frames(4);
    EXPECT_TRUE(IsUp(Buttons().freeBurst)) << "2.3 s after the clear";
    EXPECT_TRUE(IsUp(Buttons().next)) << "in step with the next button";
    Press(Buttons().next);
    EXPECT_FALSE(offer->gameObject().activeSelf()) << "gone at the next level start";
}

}  // namespace
