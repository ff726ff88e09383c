#pragma once
// The game's only contact with the ad network: requests a rewarded and a full-screen video, keeps
// the last loaded one of each, shows them on request, asks for a fresh one whenever one is closed
// and retries failed requests a bounded number of times. A rewarded video watched to its end fills
// the game manager's energy gauge.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/sdk/AdNetwork.hpp"

namespace game {

class VideoAD final : public engine::Component {
  public:
    std::shared_ptr<engine::sdk::AdNative> adNative;
    std::shared_ptr<engine::sdk::RewardVideoAd> rewardAd;
    std::shared_ptr<engine::sdk::FullScreenVideoAd> fullScreenVideoAd;
    static inline int tryNum_LoadRewardAd = 0;
    static inline int tryNum_LoadFullScreenVideoAd = 0;

    // Deployment settings (empty: the house ads shipped with the game).
    std::string rewardCodeId;      // the rewarded-video slot id
    std::string fullScreenCodeId;  // the full-screen-video slot id
    std::string adServerURL;       // the VAST ad server

    void Awake() override;

    // The ad factory, made through the network on first use.
    engine::sdk::AdNative& AdNative();
    void LoadRewardAd();
    void LoadFullScreenVideoAd();
    bool IsRewardLoaded() const { return rewardAd != nullptr; }
    void ShowRewardAd();
    void ShowFullScreenVideoAd();
    void HideFullScreenVideoAd();

    // Writes the last step of the rewarded-video flow to "Canvas/TestText" when the scene has it.
    void SetStatusText(const std::string& text);

    static constexpr int kMaxLoadRetries = 30;
    static constexpr const char* kNotLoaded = "请先加载广告";
};

class RewardVideoAdListener final : public engine::sdk::RewardVideoAdListener {
  public:
    explicit RewardVideoAdListener(VideoAD& owner);
    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<engine::sdk::RewardVideoAd> ad) override;
    void OnRewardVideoCached() override;

    class RewardAdInteractionListener final : public engine::sdk::RewardAdInteractionListener {
      public:
        explicit RewardAdInteractionListener(VideoAD& owner) : example(&owner) {}
        void OnAdShow() override;
        void OnAdVideoBarClick() override;
        void OnAdClose() override;
        void OnVideoComplete() override;
        void OnVideoError() override;
        void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) override;
        engine::Ref<VideoAD> example;
    };

    // Gone when the client's scene has been left while the request was in flight.
    engine::Ref<VideoAD> example;
};

class FullScreenVideoAdListener final : public engine::sdk::FullScreenVideoAdListener {
  public:
    explicit FullScreenVideoAdListener(VideoAD& owner) : example(&owner) {}
    void OnError(int code, const std::string& message) override;
    void OnFullScreenVideoAdLoad(std::shared_ptr<engine::sdk::FullScreenVideoAd> ad) override;
    void OnFullScreenVideoCached() override;
    engine::Ref<VideoAD> example;
};

class FullScreenAdInteractionListener final : public engine::sdk::FullScreenAdInteractionListener {
  public:
    explicit FullScreenAdInteractionListener(VideoAD& owner) : example(&owner) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnSkippedVideo() override;
    engine::Ref<VideoAD> example;
};

class AppDownloadListener final : public engine::sdk::AppDownloadListener {
  public:
    explicit AppDownloadListener(VideoAD& owner) : example(&owner) {}
    void OnIdle() override {}
    void OnDownloadActive(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadPaused(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFailed(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFinished(long totalBytes, const std::string& fileName,
                            const std::string& appName) override;
    void OnInstalled(const std::string& fileName, const std::string& appName) override;
    engine::Ref<VideoAD> example;
};

}  // namespace game
