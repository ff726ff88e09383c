#pragma once
// An ad network the test drives by hand: it records every request and show, and the test plays
// the network's part by calling the listeners it was given.
#include <memory>
#include <vector>

#include "engine/sdk/AdNetwork.hpp"

struct FakeRewardAd final : engine::sdk::RewardVideoAd {
    std::shared_ptr<engine::sdk::RewardAdInteractionListener> play;
    int shows = 0;
    void SetRewardAdInteractionListener(
        std::shared_ptr<engine::sdk::RewardAdInteractionListener> l) override {
        play = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<engine::sdk::AppDownloadListener>) override {}
    void ShowRewardVideoAd() override { ++shows; }
};

struct FakeFullScreenAd final : engine::sdk::FullScreenVideoAd {
    std::shared_ptr<engine::sdk::FullScreenAdInteractionListener> play;
    int shows = 0;
    void SetFullScreenVideoAdInteractionListener(
        std::shared_ptr<engine::sdk::FullScreenAdInteractionListener> l) override {
        play = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<engine::sdk::AppDownloadListener>) override {}
    void ShowFullScreenVideoAd() override { ++shows; }
};

struct FakeAdNetwork final : engine::sdk::AdNative {
    std::vector<std::shared_ptr<engine::sdk::RewardVideoAdListener>> rewardRequests;
    std::vector<std::shared_ptr<engine::sdk::FullScreenVideoAdListener>> fullScreenRequests;
    std::vector<engine::sdk::AdSlot> slots;

    void LoadRewardVideoAd(const engine::sdk::AdSlot& slot,
                           std::shared_ptr<engine::sdk::RewardVideoAdListener> listener) override {
        slots.push_back(slot);
        rewardRequests.push_back(std::move(listener));
    }
    void LoadFullScreenVideoAd(const engine::sdk::AdSlot& slot,
                               std::shared_ptr<engine::sdk::FullScreenVideoAdListener> listener) override {
        slots.push_back(slot);
        fullScreenRequests.push_back(std::move(listener));
    }

    // The newest rewarded request loads and caches; returns the video.
    std::shared_ptr<FakeRewardAd> DeliverReward() {
        auto ad = std::make_shared<FakeRewardAd>();
        rewardRequests.back()->OnRewardVideoAdLoad(ad);
        rewardRequests.back()->OnRewardVideoCached();
        return ad;
    }
    std::shared_ptr<FakeFullScreenAd> DeliverFullScreen() {
        auto ad = std::make_shared<FakeFullScreenAd>();
        fullScreenRequests.back()->OnFullScreenVideoAdLoad(ad);
        fullScreenRequests.back()->OnFullScreenVideoCached();
        return ad;
    }

    // Installs this network as the one every client gets, for the fixture's lifetime.
    static std::shared_ptr<FakeAdNetwork> Install() {
        auto net = std::make_shared<FakeAdNetwork>();
        engine::sdk::AdNetwork::SetFactory([net](const std::string&) { return net; });
        return net;
    }
};
