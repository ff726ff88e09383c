#pragma once
// The ad-network interface the game talks to: an ad factory that loads rewarded and full-screen
// videos for a slot, loaded-video objects that show themselves, and listeners for the load, play
// and download callbacks. Every callback is posted to the main thread and runs during a frame
// (AdCallbacks), never inside the call that caused it.
#include <functional>
#include <memory>
#include <string>

namespace engine::sdk {

enum class AdOrientation { Vertical, Horizontal };

// What one request asks the network for. Built with AdSlot::Builder in the order the game sets it.
struct AdSlot {
    std::string codeId;
    bool supportDeepLink = false;
    int imageWidth = 0, imageHeight = 0;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
    std::string mediaExtra;
    AdOrientation orientation = AdOrientation::Vertical;

    class Builder;
};

class AdSlot::Builder {
  public:
    Builder& SetCodeId(std::string id) {
        slot_.codeId = std::move(id);
        return *this;
    }
    Builder& SetSupportDeepLink(bool on) {
        slot_.supportDeepLink = on;
        return *this;
    }
    Builder& SetImageAcceptedSize(int w, int h) {
        slot_.imageWidth = w;
        slot_.imageHeight = h;
        return *this;
    }
    Builder& SetRewardName(std::string name) {
        slot_.rewardName = std::move(name);
        return *this;
    }
    Builder& SetRewardAmount(int amount) {
        slot_.rewardAmount = amount;
        return *this;
    }
    Builder& SetUserID(std::string id) {
        slot_.userId = std::move(id);
        return *this;
    }
    Builder& SetMediaExtra(std::string extra) {
        slot_.mediaExtra = std::move(extra);
        return *this;
    }
    Builder& SetOrientation(AdOrientation o) {
        slot_.orientation = o;
        return *this;
    }
    AdSlot Build() const { return slot_; }

  private:
    AdSlot slot_;
};

class AppDownloadListener {
  public:
    virtual ~AppDownloadListener() = default;
    virtual void OnIdle() {}
    virtual void OnDownloadActive(long totalBytes, long currBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadPaused(long totalBytes, long currBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadFailed(long totalBytes, long currBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadFinished(long totalBytes, const std::string& fileName,
                                    const std::string& appName) = 0;
    virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

class RewardAdInteractionListener {
  public:
    virtual ~RewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) = 0;
};

class FullScreenAdInteractionListener {
  public:
    virtual ~FullScreenAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnSkippedVideo() = 0;
};

// A loaded rewarded video. Showing it plays it full-screen; it completes only when played to its end.
class RewardVideoAd {
  public:
    virtual ~RewardVideoAd() = default;
    virtual void SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListener> listener) = 0;
    virtual void SetDownloadListener(std::shared_ptr<AppDownloadListener> listener) = 0;
    virtual void ShowRewardVideoAd() = 0;
};

// A loaded full-screen video; it offers skip once its skip offset has passed.
class FullScreenVideoAd {
  public:
    virtual ~FullScreenVideoAd() = default;
    virtual void SetFullScreenVideoAdInteractionListener(
        std::shared_ptr<FullScreenAdInteractionListener> listener) = 0;
    virtual void SetDownloadListener(std::shared_ptr<AppDownloadListener> listener) = 0;
    virtual void ShowFullScreenVideoAd() = 0;
};

class RewardVideoAdListener {
  public:
    virtual ~RewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    virtual void OnRewardVideoCached() = 0;
};

class FullScreenVideoAdListener {
  public:
    virtual ~FullScreenVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
    virtual void OnFullScreenVideoCached() = 0;
};

// The ad factory.
class AdNative {
  public:
    virtual ~AdNative() = default;
    virtual void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) = 0;
    virtual void LoadFullScreenVideoAd(const AdSlot& slot,
                                       std::shared_ptr<FullScreenVideoAdListener> listener) = 0;
};

// Makes the ad factory: by default the VAST client asking `adServerUrl` ("" : the house ads);
// tests install their own.
class AdNetwork {
  public:
    using Factory = std::function<std::shared_ptr<AdNative>(const std::string& adServerUrl)>;
    static std::shared_ptr<AdNative> CreateAdNative(const std::string& adServerUrl);
    static void SetFactory(Factory factory);  // empty: back to the default
};

}  // namespace engine::sdk
