/*
 * Runs the analytics session along the component's life: Awake settles the settings, Start opens
 * the session and fetches the account, and OnDestroy ends it. The reporting methods then send
 * events or update the account.
 */
#include "game/analytics/AnalyticsManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "game/data/AppConfig.hpp"

namespace game {

namespace sdk = engine::sdk;

SHARDFALL_COMPONENT(AnalyticsManager) {
    type.Field("collectorURL", &AnalyticsManager::collectorURL)
        .Field("siteId", &AnalyticsManager::siteId)
        .Field("appId", &AnalyticsManager::appId)
        .Field("channelId", &AnalyticsManager::channelId);
}

namespace {
const engine::StaticReset kReset([] { AnalyticsManager::instance = nullptr; });
}

// Keeps configured values and fills only the empty ones. Start reads all four, so they must be
// settled here.
void AnalyticsManager::Awake() {
    engine::log::Info("AnalyticsManager Awake");
    if (collectorURL.empty()) collectorURL = AppConfig::ANALYTICS_URL;
    if (siteId.empty()) siteId = AppConfig::ANALYTICS_SITE_ID;
    if (appId.empty()) appId = AppConfig::ANALYTICS_APP_ID;
    if (channelId.empty()) channelId = AppConfig::ANALYTICS_CHANNEL;
}

void AnalyticsManager::Start() {
    engine::log::Info("start...!!!!!!!!!!");
    // Published in Start, not in Awake, so other components find null here during their own Awake.
    instance = this;
    // The collector address and site id are set before tracking starts, so that the session's
    // first report already has its destination.
    sdk::Analytics::Configure({collectorURL, siteId});
    sdk::Analytics::StartTracking(appId, channelId);
    account = sdk::Analytics::GetAccount(sdk::Analytics::GetDeviceId());
}

void AnalyticsManager::OnEnable() {
    engine::log::Info("AnalyticsManager OnEnable");
}

void AnalyticsManager::OnDisable() {
    engine::log::Info("AnalyticsManager OnDisable");
}

void AnalyticsManager::OnDestroy() {
    sdk::Analytics::EndTracking();
    engine::log::Info("AnalyticsManager OnDestroy");
    // Clears the pointer only if it is still this object's; a newer manager may have replaced it.
    if (instance == this) instance = nullptr;
}

void AnalyticsManager::Logining() {
    sdk::Analytics::OnEvent("Loading", {{"num", 0}});
}

void AnalyticsManager::CompleteLv(int level) {
    // Does nothing until Start has obtained an account.
    if (account) account->SetLevel(level);
}

void AnalyticsManager::levelClearTime(int level, int levelClearTime) {
    sdk::Analytics::OnEvent("levelClearTime", {{"lv", level}, {"time", levelClearTime}});
}

}  // namespace game
