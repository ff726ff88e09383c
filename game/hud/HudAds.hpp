#pragma once
// Where the HUD's offers ask for a rewarded video. The game screen's ad client plugs itself in
// here; with none plugged in the request is logged and the offer still grants what it grants at
// request time (bullets, a retry), as with a video that did not load.
#include <functional>

namespace game::hud {

struct HudAds {
    static inline std::function<void()> showRewardAd;
    static inline std::function<void()> rewardPlayNumPP;

    static void ShowRewardAd();
    static void RewardPlayNumPP();
};

}  // namespace game::hud
