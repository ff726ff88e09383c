#pragma once
// The ad network over VAST 4: fetches the ad answer from the ad server (or, with none set, the
// house ads under the resource root), follows wrappers to a bounded depth, downloads the linear
// creative's clip, and plays it with VideoAdPlayer. Tracking URLs (impression, start, quartiles,
// complete, skip, close, errors) are requested through the HTTP client; the house ads' own
// trackers are only recorded. Every callback is posted to the main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.hpp"
#include "engine/sdk/AdNetwork.hpp"

namespace engine::sdk {

struct VastSettings {
    std::string serverUrl;            // "" : the house ads
    std::string houseFolder = "Ads";  // resource folder of HouseRewarded / HouseFullScreen .vast.xml
    net::HttpOptions answer{5000, 10000, 256u << 10, 3};
    net::HttpOptions media{5000, 30000, 32u << 20, 3};
    int maxWrapperDepth = 5;
};

class VastAdNetwork final : public AdNative {
  public:
    explicit VastAdNetwork(VastSettings settings);
    ~VastAdNetwork() override;

    void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) override;
    void LoadFullScreenVideoAd(const AdSlot& slot,
                               std::shared_ptr<FullScreenVideoAdListener> listener) override;

    // Every tracking URL fired so far by any client, in order (tests, the debug log).
    static const std::vector<std::string>& FiredTracking();
    static void ClearFiredTracking();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace engine::sdk
