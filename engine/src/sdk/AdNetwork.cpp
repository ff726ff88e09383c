#include "engine/sdk/AdNetwork.hpp"

#include "engine/core/Engine.hpp"
#include "engine/sdk/SdkCallbacks.hpp"

namespace engine::sdk {

namespace {

AdNetwork::Factory& InstalledFactory() {
    static AdNetwork::Factory factory;
    return factory;
}
const StaticReset kReset([] { InstalledFactory() = nullptr; });

// Until the VAST client lands: a video that loads at once and, when shown, plays to its end.
class InstantReward final : public RewardVideoAd {
  public:
    void SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListener> l) override {
        play_ = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<AppDownloadListener> l) override { download_ = std::move(l); }
    void ShowRewardVideoAd() override {
        auto l = play_;
        if (!l) return;
        PostCallback([l] {
            l->OnAdShow();
            l->OnVideoComplete();
            l->OnRewardVerify(true, 3, "");
            l->OnAdClose();
        });
    }

  private:
    std::shared_ptr<RewardAdInteractionListener> play_;
    std::shared_ptr<AppDownloadListener> download_;
};

class InstantFullScreen final : public FullScreenVideoAd {
  public:
    void SetFullScreenVideoAdInteractionListener(
        std::shared_ptr<FullScreenAdInteractionListener> l) override {
        play_ = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<AppDownloadListener> l) override { download_ = std::move(l); }
    void ShowFullScreenVideoAd() override {
        auto l = play_;
        if (!l) return;
        PostCallback([l] {
            l->OnAdShow();
            l->OnVideoComplete();
            l->OnAdClose();
        });
    }

  private:
    std::shared_ptr<FullScreenAdInteractionListener> play_;
    std::shared_ptr<AppDownloadListener> download_;
};

class InstantAdNative final : public AdNative {
  public:
    void LoadRewardVideoAd(const AdSlot&, std::shared_ptr<RewardVideoAdListener> listener) override {
        PostCallback([listener] {
            listener->OnRewardVideoAdLoad(std::make_shared<InstantReward>());
            listener->OnRewardVideoCached();
        });
    }
    void LoadFullScreenVideoAd(const AdSlot&, std::shared_ptr<FullScreenVideoAdListener> listener) override {
        PostCallback([listener] {
            listener->OnFullScreenVideoAdLoad(std::make_shared<InstantFullScreen>());
            listener->OnFullScreenVideoCached();
        });
    }
};

}  // namespace

std::shared_ptr<AdNative> AdNetwork::CreateAdNative() {
    if (auto& f = InstalledFactory()) return f();
    return std::make_shared<InstantAdNative>();
}

void AdNetwork::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

}  // namespace engine::sdk
