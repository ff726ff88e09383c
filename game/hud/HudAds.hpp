#pragma once
// The HUD's requests to the game screen's ad client (ADManager.instance.videoAD). A screen without
// one logs the request and goes on: offers that grant at request time (bullets, a retry) still
// grant, as with a video that did not load.
namespace game::hud {

struct HudAds {
    static void ShowRewardAd();
    static void RewardPlayNumPP();
};

}  // namespace game::hud
