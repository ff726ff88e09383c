#pragma once
// Connects the game to the analytics service: tracking from the first frame to destruction, the
// player identified by the device id, and the level-clear event the game manager sends.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/sdk/Analytics.hpp"

namespace game {

class AnalyticsManager final : public engine::Component {
  public:
    static inline AnalyticsManager* instance = nullptr;
    std::shared_ptr<engine::sdk::AnalyticsAccount> account;

    // Deployment settings; empty ones take AppConfig's.
    std::string collectorURL;
    std::string siteId;
    std::string appId;
    std::string channelId;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Logining();
    void CompleteLv(int level);
    void levelClearTime(int level, int levelClearTime);
};

}  // namespace game
