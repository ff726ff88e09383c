#include "game/hud/HudAds.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace game::hud {

namespace {
const engine::StaticReset kReset([] {
    HudAds::showRewardAd = nullptr;
    HudAds::rewardPlayNumPP = nullptr;
});
}  // namespace

void HudAds::ShowRewardAd() {
    if (showRewardAd)
        showRewardAd();
    else
        engine::log::Info("HUD: no video ad client; the rewarded video is skipped");
}

void HudAds::RewardPlayNumPP() {
    if (rewardPlayNumPP) rewardPlayNumPP();
}

}  // namespace game::hud
