/*
 * Passes the HUD's ad requests on to ADManager; a missing video client is logged, while
 * RewardPlayNumPP without a manager silently does nothing.
 */
#include "game/hud/HudAds.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/ADManager.hpp"
#include "game/ads/VideoAD.hpp"

namespace game::hud {

void HudAds::ShowRewardAd() {
    if (ADManager::instance && ADManager::instance->videoAD)
        ADManager::instance->videoAD->ShowRewardAd();
    else
        engine::log::Info("HUD: no video ad client on this screen; the rewarded video is skipped");
}

void HudAds::RewardPlayNumPP() {
    if (ADManager::instance) ADManager::instance->RewardPlayNumPP();
}

}  // namespace game::hud
