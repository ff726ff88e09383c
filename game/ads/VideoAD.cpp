/*
 * Runs two parallel ad flows, rewarded and full-screen, each going from a load request through a
 * listener to a stored ad and then to a show call. A load builds a slot description and passes it
 * to the ad factory with a new listener; the listener attaches its play and download callbacks to
 * the ad that arrives and stores it in the component. Closing an ad starts the next load, so each
 * flow feeds itself after its first request. The retry counters are static, shared by the
 * component and its listeners, and return to zero when a video is reported cached.
 */
#include "game/ads/VideoAD.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/ADManager.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/data/AppConfig.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace game {

namespace sdk = engine::sdk;

// Registers the three deployment settings for reflection under these names. The loaded ads and the
// retry counters are run-time state and stay unregistered.
SHARDFALL_COMPONENT(VideoAD) {
    type.Field("rewardCodeId", &VideoAD::rewardCodeId)
        .Field("fullScreenCodeId", &VideoAD::fullScreenCodeId)
        .Field("adServerURL", &VideoAD::adServerURL);
}

namespace {
// The counters are static and outlive any one component, so they need an explicit way back to
// zero; otherwise failures counted earlier would use up the retries of a later run.
const engine::StaticReset kReset([] {
    VideoAD::tryNum_LoadRewardAd = 0;
    VideoAD::tryNum_LoadFullScreenVideoAd = 0;
});
}  // namespace

// Fills in only the settings that are still empty, so a configured value wins over AppConfig. This
// has to come before the first load, because the slot ids and the server address are read at that
// point.
void VideoAD::Awake() {
    if (rewardCodeId.empty()) rewardCodeId = AppConfig::REWARD_AD_SLOT_ID;
    if (fullScreenCodeId.empty()) fullScreenCodeId = AppConfig::FULLSCREEN_AD_SLOT_ID;
    if (adServerURL.empty()) adServerURL = AppConfig::AD_SERVER_URL;
}

// The address is read only when the factory is created. Changing adServerURL after the first load
// has no effect while adNative is set.
sdk::AdNative& VideoAD::AdNative() {
    if (!adNative) adNative = sdk::AdNetwork::CreateAdNative(adServerURL);
    return *adNative;
}

// Describes a portrait 1080 x 1920 slot and requests a video for it. The ad is not available on
// return: it arrives through the listener's OnRewardVideoAdLoad. The reward name and the amount of
// 3 belong to the request; what the player gets in the game is decided in OnVideoComplete.
void VideoAD::LoadRewardAd() {
    const sdk::AdSlot slot = sdk::AdSlot::Builder()
                                 .SetCodeId(rewardCodeId)
                                 .SetSupportDeepLink(true)
                                 .SetImageAcceptedSize(1080, 1920)
                                 .SetRewardName("金币")
                                 .SetRewardAmount(3)
                                 .SetUserID("user123")
                                 .SetMediaExtra("media_extra")
                                 .SetOrientation(sdk::AdOrientation::Vertical)
                                 .Build();
    auto& factory = AdNative();
    // Each request gets its own listener, which refers back to this component so that the answer
    // can be stored in rewardAd.
    factory.LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(*this));
}

// Same steps as LoadRewardAd, but without reward, user or extra data, since this format grants
// nothing. The result lands in fullScreenVideoAd.
void VideoAD::LoadFullScreenVideoAd() {
    const sdk::AdSlot slot = sdk::AdSlot::Builder()
                                 .SetCodeId(fullScreenCodeId)
                                 .SetSupportDeepLink(true)
                                 .SetImageAcceptedSize(1080, 1920)
                                 .SetOrientation(sdk::AdOrientation::Vertical)
                                 .Build();
    auto& factory = AdNative();
    factory.LoadFullScreenVideoAd(slot, std::make_shared<FullScreenVideoAdListener>(*this));
}

// Shows the stored ad and leaves rewardAd set; the pointer changes when the next successful load
// overwrites it. Without an ad this only logs, and does not start a load.
void VideoAD::ShowRewardAd() {
    if (!rewardAd) {
        engine::log::Error("{}", kNotLoaded);
        return;
    }
    rewardAd->ShowRewardVideoAd();
}

void VideoAD::ShowFullScreenVideoAd() {
    if (!fullScreenVideoAd) {
        engine::log::Error("{}", kNotLoaded);
        return;
    }
    // The ad is taken out of the member before it is shown, so one loaded ad is shown once: a
    // second call finds null and logs until a new load has filled the member. The local pointer
    // keeps the ad alive during the call.
    auto ad = std::move(fullScreenVideoAd);
    fullScreenVideoAd.reset();
    ad->ShowFullScreenVideoAd();
}

void VideoAD::HideFullScreenVideoAd() {
    if (!fullScreenVideoAd) engine::log::Error("{}", kNotLoaded);
}

// Looks the label up on every call instead of keeping a pointer to it, so a scene change cannot
// leave a stale one. A missing canvas, child or text component ends the call silently, as the
// label is optional.
void VideoAD::SetStatusText(const std::string& text) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return;
    engine::Transform* status = canvas->transform().Find("TestText");
    if (!status) return;
    if (auto* label = status->gameObject().GetComponent<engine::Text>()) label->SetText(text);
}

// --- rewarded video: load ---

RewardVideoAdListener::RewardVideoAdListener(VideoAD& owner) : example(&owner) {
    // Runs while LoadRewardAd is still building the listener, so the label shows this step before
    // the request is handed to the factory.
    owner.SetStatusText("RewardVideoAdListener");
}

void RewardVideoAdListener::OnError(int /*code*/, const std::string& message) {
    if (example) example->SetStatusText(message);
    engine::log::Error("OnRewardError: {}", message);
    if (!example) return;
    // The counter covers failures in a row, since OnRewardVideoCached clears it. A failure that
    // finds it at 30 is logged and asks for nothing more; a later direct call to LoadRewardAd
    // still sends a request.
    if (VideoAD::tryNum_LoadRewardAd < VideoAD::kMaxLoadRetries) {
        example->LoadRewardAd();
        VideoAD::tryNum_LoadRewardAd += 1;
    }
}

void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<sdk::RewardVideoAd> ad) {
    // With the component gone there is nowhere to store the ad, and a null ad must not replace one
    // that is already held.
    if (!example || !ad) return;
    engine::log::Info("OnRewardVideoAdLoad");
    example->SetStatusText("OnRewardVideoAdLoad");
    // Both listeners are attached before the ad is stored, because ShowRewardAd can use it as soon
    // as rewardAd is set. Shown without them, it would neither grant energy nor trigger the next
    // load.
    ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(*example));
    ad->SetDownloadListener(std::make_shared<AppDownloadListener>(*example));
    example->rewardAd = std::move(ad);
}

void RewardVideoAdListener::OnRewardVideoCached() {
    engine::log::Info("OnRewardVideoCached");
    if (example) example->SetStatusText("OnRewardVideoCached");
    // A cached video ends the run of failures, so the next request starts with the full number of
    // retries.
    VideoAD::tryNum_LoadRewardAd = 0;
}

// --- rewarded video: play ---

void RewardVideoAdListener::RewardAdInteractionListener::OnAdShow() {
    engine::log::Info("rewardVideoAd show");
}

void RewardVideoAdListener::RewardAdInteractionListener::OnAdVideoBarClick() {
    engine::log::Info("rewardVideoAd bar click");
}

void RewardVideoAdListener::RewardAdInteractionListener::OnAdClose() {
    engine::log::Info("rewardVideoAd close");
    // Requests the replacement as soon as the player leaves the ad, so that it has time to load
    // before the next show. Nothing is requested once the component is gone.
    if (example) example->LoadRewardAd();
}

// Grants the reward. It does not use the component reference, so the reward still arrives if the
// component has gone; each manager is checked separately, and a missing one does not stop the
// event from being sent.
void RewardVideoAdListener::RewardAdInteractionListener::OnVideoComplete() {
    engine::log::Info("rewardVideoAd complete");
    if (ADManager::instance) ADManager::instance->RewardPlayNumPP();
    // Assigns the maximum instead of adding to the old value, so two completed videos in a row
    // leave EnergyMax, not twice that. It is set before FlushEnergy is sent, so that receivers
    // read the new value.
    if (LaserManager::instance) LaserManager::instance->EnergyFromAD = LaserManager::instance->EnergyMax;
    EventDispacher::GetInstance().send(GameEvent::FlushEnergy);
}

void RewardVideoAdListener::RewardAdInteractionListener::OnVideoError() {
    engine::log::Error("rewardVideoAd error");
}

void RewardVideoAdListener::RewardAdInteractionListener::OnRewardVerify(bool rewardVerify, int rewardAmount,
                                                                        const std::string& rewardName) {
    engine::log::Info("verify:{} amount:{} name:{}", rewardVerify ? "True" : "False", rewardAmount,
                      rewardName);
}

// --- full-screen video ---

void FullScreenVideoAdListener::OnError(int /*code*/, const std::string& message) {
    engine::log::Error("OnFullScreenError: {}", message);
    if (!example) return;
    // Counts separately from the rewarded flow: 30 failures here leave the rewarded video's
    // retries untouched.
    if (VideoAD::tryNum_LoadFullScreenVideoAd < VideoAD::kMaxLoadRetries) {
        example->LoadFullScreenVideoAd();
        VideoAD::tryNum_LoadFullScreenVideoAd += 1;
    }
}

void FullScreenVideoAdListener::OnFullScreenVideoAdLoad(std::shared_ptr<sdk::FullScreenVideoAd> ad) {
    if (!example || !ad) return;
    engine::log::Info("OnFullScreenAdLoad");
    // As in the rewarded flow, the callbacks go on before the ad is stored, so
    // ShowFullScreenVideoAd cannot pick up an ad without them.
    ad->SetFullScreenVideoAdInteractionListener(std::make_shared<FullScreenAdInteractionListener>(*example));
    ad->SetDownloadListener(std::make_shared<AppDownloadListener>(*example));
    example->fullScreenVideoAd = std::move(ad);
}

void FullScreenVideoAdListener::OnFullScreenVideoCached() {
    engine::log::Info("OnFullScreenVideoCached");
    VideoAD::tryNum_LoadFullScreenVideoAd = 0;
}

void FullScreenAdInteractionListener::OnAdShow() {
    engine::log::Info("fullScreenVideoAd show");
}

void FullScreenAdInteractionListener::OnAdVideoBarClick() {
    engine::log::Info("fullScreenVideoAd bar click");
}

void FullScreenAdInteractionListener::OnAdClose() {
    engine::log::Info("fullScreenVideoAd close");
    // ShowFullScreenVideoAd has already emptied the member, so this load is what makes another
    // show possible.
    if (example) example->LoadFullScreenVideoAd();
}

void FullScreenAdInteractionListener::OnVideoComplete() {
    engine::log::Info("fullScreenVideoAd complete");
}

void FullScreenAdInteractionListener::OnVideoError() {
    engine::log::Info("fullScreenVideoAd OnVideoError");
}

void FullScreenAdInteractionListener::OnSkippedVideo() {
    engine::log::Info("fullScreenVideoAd OnSkippedVideo");
}

// --- app downloads ---

void AppDownloadListener::OnDownloadActive(long, long, const std::string&, const std::string&) {
    engine::log::Info("下载中，点击下载区域暂停");
}

void AppDownloadListener::OnDownloadPaused(long, long, const std::string&, const std::string&) {
    engine::log::Info("下载暂停，点击下载区域继续");
}

void AppDownloadListener::OnDownloadFailed(long, long, const std::string&, const std::string&) {
    engine::log::Error("下载失败，点击下载区域重新下载");
}

void AppDownloadListener::OnDownloadFinished(long, const std::string&, const std::string&) {
    engine::log::Info("下载完成，点击下载区域重新下载");
}

void AppDownloadListener::OnInstalled(const std::string&, const std::string&) {
    engine::log::Info("安装完成，点击下载区域打开");
}

}  // namespace game
