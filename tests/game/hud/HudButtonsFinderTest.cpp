// The bot's kept HUD lookup answers as a fresh search does, also once a new game screen has
// replaced the one it found first.
#include <gtest/gtest.h>

#include "HudScreen.hpp"

namespace {

using game::hud::HudButtons;

void ExpectSame(const HudButtons& kept, const HudButtons& fresh) {
    EXPECT_EQ(kept.next, fresh.next);
    EXPECT_EQ(kept.retry, fresh.retry);
    EXPECT_EQ(kept.bulletVideo, fresh.bulletVideo);
    EXPECT_EQ(kept.adRetry, fresh.adRetry);
    EXPECT_EQ(kept.skip, fresh.skip);
    EXPECT_EQ(kept.burst, fresh.burst);
    EXPECT_EQ(kept.freeBurst, fresh.freeBurst);
    EXPECT_EQ(kept.adClose, fresh.adClose);
    EXPECT_EQ(kept.adPlaying, fresh.adPlaying);
}

class HudButtonsFinderTest : public HudScreenTest {};

TEST_F(HudButtonsFinderTest, KeptWidgetsMatchAFreshSearchAcrossANewScreen) {
    game::hud::HudButtonsFinder finder;
    Open(1);
    const HudButtons first = finder.Find();
    ASSERT_NE(first.next, nullptr);
    ExpectSame(first, HudButtons::Find());
    Frames(3);
    ExpectSame(finder.Find(), HudButtons::Find());

    // A new game screen: the widgets found first are gone with the old one.
    Open(2);
    const HudButtons again = finder.Find();
    ExpectSame(again, HudButtons::Find());
    ASSERT_NE(again.next, nullptr);
}

}  // namespace
