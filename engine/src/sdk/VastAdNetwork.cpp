/*
 * Loads video ads described by VAST answers, shows them, and turns what happens on screen into
 * tracking requests and listener calls. A LoadJob fetches the answer, follows its wrappers while
 * collecting their trackers in one Creative, then fetches the clip. The finished Creative goes
 * into a reward or full-screen ad object, whose show call passes it to Showing. With an empty
 * server address the first answer is a file in the house folder. Listener calls go through
 * PostCallback, so they run from LateFrame and not inside the call that caused them. Fired
 * tracking URLs from all ads share one list.
 */
#include "engine/sdk/VastAdNetwork.hpp"

#include <set>

#include "AdSound.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdk/SdkCallbacks.hpp"
#include "engine/sdk/VastDocument.hpp"
#include "engine/sdk/VideoAdPlayer.hpp"
#include "engine/sdk/VideoDecoder.hpp"

namespace engine::sdk {

namespace {

// Tracking URLs in firing order, macros already filled in. The list grows with each Fire until it
// is cleared.
std::vector<std::string>& Fired() {
    static std::vector<std::string> fired;
    return fired;
}
const StaticReset kReset([] { Fired().clear(); });

// An address as it may appear in a message: its query (where keys may ride) left out.
std::string WithoutQuery(const std::string& url) {
    // Without a '?' find gives npos and substr keeps the whole string; "a/b?k=1" becomes "a/b".
    return url.substr(0, url.find('?'));
}

// Searching backwards from position 0 can only match at the start, so this is a prefix test that
// does not scan the rest.
bool IsHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The trackers of a whole wrapper chain, outermost first.
struct Trackers {
    std::vector<std::string> impressions, errors;
    std::map<std::string, std::vector<std::string>> events;

    // Appends, so calling it once per answer keeps the outermost trackers first. An event named at
    // several levels fires the URLs of all of them.
    void Add(const VastAd& ad) {
        impressions.insert(impressions.end(), ad.impressions.begin(), ad.impressions.end());
        errors.insert(errors.end(), ad.errors.begin(), ad.errors.end());
        for (const auto& [name, urls] : ad.tracking)
            events[name].insert(events[name].end(), urls.begin(), urls.end());
    }
};

// Requests one tracking URL, or only records it when it is not an HTTP one (the house ads').
void Fire(const std::string& rawUrl, int errorCode = 0) {
    const std::string url = FillVastMacros(rawUrl, errorCode);
    // Recorded before the request goes out, so the list shows what was attempted, not what
    // succeeded.
    Fired().push_back(url);
    if (IsHttp(url)) {
        net::HttpOptions o;
        o.maxBodyBytes = 64u << 10;
        // A failed request is only logged, never retried. Unlike Fetch, no lifetime token is
        // passed, so tracking does not depend on the network object that loaded the ad.
        net::HttpClient::Default().Get(url, o, [](const net::HttpRequest& r) {
            if (!r.ok()) log::Warn("ad tracking request failed ({}): {}", r.status(), r.error());
        });
    } else {
        log::Debug("ad tracking (local): {}", url);
    }
}

void FireAll(const std::vector<std::string>& urls, int errorCode = 0) {
    for (const auto& u : urls) Fire(u, errorCode);
}

// Shared by the load job, the ad object and the player's hooks. It is filled in steps: reward
// fields before the fetch, trackers and inline_ from the answers, the clip last.
struct Creative {
    Trackers trackers;
    // The innermost ad. Its own trackers were also copied into `trackers`, so the hooks need to
    // read only that one.
    VastAd inline_;
    std::shared_ptr<const std::string> clip;
    bool rewarded = false;
    std::string rewardName;
    int rewardAmount = 0;
};

// Plays a creative and turns what the player reports into tracking and listener callbacks.
template <class Listener>
class Showing {
  public:
    // The hooks hold the creative and the listener by shared pointer, so the ad object may be
    // dropped while its ad is on screen. onSkip may be null.
    static void Show(const std::shared_ptr<Creative>& creative, std::shared_ptr<Listener> listener,
                     std::function<void(Listener&)> onComplete, std::function<void(Listener&)> onSkip) {
        // Returns before anything is opened or fired: no tracking goes out and no listener call is
        // posted.
        if (VideoAdPlayer::current()) {
            log::Warn("an ad is already on screen; this one is not shown");
            return;
        }
        std::string error;
        const auto mixer = OpenMixerFormat();
        // With no open mixer a null format is passed, and the clip is decoded without sound.
        auto decoder = VideoDecoder::Open(creative->clip, mixer ? &*mixer : nullptr, error);
        if (!decoder) {
            log::Error("the ad's clip cannot be played: {}", error);
            // Nothing was shown yet, so the listener gets the error without an OnAdShow or
            // OnAdClose around it.
            FireAll(creative->trackers.errors, VastError::MediaProblem);
            if (listener) PostCallback([listener] { listener->OnVideoError(); });
            return;
        }
        // The answer's duration wins over the clip's own. It sets the skip time and the quartiles,
        // while the player ends by the decoder's duration, so the two may differ.
        const double duration =
            creative->inline_.durationSeconds > 0 ? creative->inline_.durationSeconds : decoder->duration();
        VideoAdPlayer::Options options;
        // A rewarded ad is never skippable but may be closed early, which loses the reward because
        // onComplete then never runs. Other ads can be skipped only when the answer gives an
        // offset.
        if (!creative->rewarded) options.skipAfter = creative->inline_.SkipAfter(duration);
        options.closeBeforeEnd = creative->rewarded;

        // How many quartiles have fired. The progress and ended hooks share it, so each quartile
        // fires once at most.
        auto quartile = std::make_shared<int>(0);
        const auto event = [creative](const char* name) {
            auto it = creative->trackers.events.find(name);
            if (it != creative->trackers.events.end()) FireAll(it->second);
        };
        VideoAdPlayer::Hooks hooks;
        hooks.shown = [creative, listener, event] {
            FireAll(creative->trackers.impressions);
            event("creativeView");
            event("start");
            if (listener) PostCallback([listener] { listener->OnAdShow(); });
        };
        hooks.progress = [quartile, duration, event](double elapsed) {
            static const char* kNames[] = {"firstQuartile", "midpoint", "thirdQuartile"};
            // A loop, since one long frame can cross several marks: for 40 s they lie at 10, 20
            // and 30, and a jump from 9 to 21 fires two. An unknown duration of 0 fires none here.
            while (*quartile < 3 && duration > 0 && elapsed >= duration * (*quartile + 1) / 4.0)
                event(kNames[(*quartile)++]);
        };
        // Sends the quartiles still missing before "complete". If the answer says 40 s but the
        // clip ends at 25, thirdQuartile is still due and goes out here.
        hooks.ended = [quartile, listener, event, onComplete] {
            static const char* kNames[] = {"firstQuartile", "midpoint", "thirdQuartile"};
            while (*quartile < 3) event(kNames[(*quartile)++]);
            event("complete");
            if (listener) PostCallback([listener, onComplete] { onComplete(*listener); });
        };
        hooks.skipped = [listener, event, onSkip] {
            event("skip");
            if (listener && onSkip) PostCallback([listener, onSkip] { onSkip(*listener); });
        };
        // The player calls closed right after this hook, so the listener sees OnVideoError and
        // then OnAdClose.
        hooks.failed = [creative, listener](const std::string& why) {
            log::Error("the ad's clip failed while playing: {}", why);
            FireAll(creative->trackers.errors, VastError::MediaProblem);
            if (listener) PostCallback([listener] { listener->OnVideoError(); });
        };
        // Runs after a skip, a failure, an early close or a close at the end, so it must not be
        // taken as a sign that the clip was watched.
        hooks.closed = [listener, event] {
            event("closeLinear");
            event("close");
            if (listener) PostCallback([listener] { listener->OnAdClose(); });
        };
        hooks.clicked = [listener] {
            if (listener) PostCallback([listener] { listener->OnAdVideoBarClick(); });
        };
        VideoAdPlayer::Play(std::move(decoder), options, std::move(hooks));
    }
};

// The listener is read when the ad is shown, so it must be set before that; replacing it later
// does not affect an ad already on screen.
class VastRewardAd final : public RewardVideoAd {
  public:
    explicit VastRewardAd(std::shared_ptr<Creative> c) : creative_(std::move(c)) {}
    void SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListener> l) override {
        play_ = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<AppDownloadListener> l) override { download_ = std::move(l); }
    void ShowRewardVideoAd() override {
        // Copied by value so that the completion callback does not need this object to be alive.
        const std::string name = creative_->rewardName;
        const int amount = creative_->rewardAmount;
        Showing<RewardAdInteractionListener>::Show(
            creative_, play_,
            [name, amount](RewardAdInteractionListener& l) {
                // Reached only when the clip has played to its end. The listener hears of the
                // completion first, then of the reward.
                l.OnVideoComplete();
                l.OnRewardVerify(true, amount, name);
            },
            nullptr);
    }

  private:
    std::shared_ptr<Creative> creative_;
    std::shared_ptr<RewardAdInteractionListener> play_;
    std::shared_ptr<AppDownloadListener> download_;  // house ads offer no app
};

// The same shape as the reward ad, but it passes a skip callback and leaves `rewarded` false, so
// the answer's skip offset applies.
class VastFullScreenAd final : public FullScreenVideoAd {
  public:
    explicit VastFullScreenAd(std::shared_ptr<Creative> c) : creative_(std::move(c)) {}
    void SetFullScreenVideoAdInteractionListener(
        std::shared_ptr<FullScreenAdInteractionListener> l) override {
        play_ = std::move(l);
    }
    void SetDownloadListener(std::shared_ptr<AppDownloadListener> l) override { download_ = std::move(l); }
    void ShowFullScreenVideoAd() override {
        Showing<FullScreenAdInteractionListener>::Show(
            creative_, play_, [](FullScreenAdInteractionListener& l) { l.OnVideoComplete(); },
            [](FullScreenAdInteractionListener& l) { l.OnSkippedVideo(); });
    }

  private:
    std::shared_ptr<Creative> creative_;
    std::shared_ptr<FullScreenAdInteractionListener> play_;
    std::shared_ptr<AppDownloadListener> download_;
};

}  // namespace

struct VastAdNetwork::State {
    VastSettings settings;
};

namespace {

// One request: the answer, its wrappers, then the clip. Ends in exactly one of `loaded` or `failed`.
class LoadJob : public std::enable_shared_from_this<LoadJob> {
  public:
    using Loaded = std::function<void(std::shared_ptr<Creative>)>;
    using Failed = std::function<void(int code, std::string message)>;

    // Settings are copied so the job can read them at any time, while the state itself is held
    // only weakly.
    LoadJob(const std::shared_ptr<VastAdNetwork::State>& s, bool local, Loaded loaded, Failed failed)
        : settings_(s->settings),
          alive_(s),
          local_(local),
          loaded_(std::move(loaded)),
          failed_(std::move(failed)) {}

    // The caller fills in the reward fields here before it calls FetchAnswer.
    std::shared_ptr<Creative> creative = std::make_shared<Creative>();

    // Runs once per level of the wrapper chain. If A leads to B and B back to A, the second A
    // fails here without another request.
    void FetchAnswer(const std::string& url) {
        if (!seen_.insert(url).second) {
            Fail(VastError::WrapperLimit, "the wrappers lead back to " + WithoutQuery(url));
            return;
        }
        // The callback's copy keeps the job alive; the function that started the load drops its
        // own pointer on return.
        auto self = shared_from_this();
        Fetch(url, settings_.answer, [self](bool ok, std::string body, std::string error) {
            if (!ok) {
                // Depth 0 means the first answer itself was missing; deeper down it is a wrapper's
                // target that did not arrive.
                self->Fail(self->depth_ == 0 ? VastError::Undefined : VastError::WrapperTimeout,
                           "the ad answer could not be fetched: " + error);
                return;
            }
            self->OnAnswer(body);
        });
    }

  private:
    // Passes `done` a success flag, the body and an error text. It takes one of three ways: an
    // HTTP request, a refusal, or a local file.
    void Fetch(const std::string& url, const net::HttpOptions& options,
               std::function<void(bool, std::string, std::string)> done) {
        if (IsHttp(url)) {
            net::HttpClient::Default().Get(
                url, options,
                [done](const net::HttpRequest& r) {
                    if (r.ok()) {
                        done(true, r.body(), "");
                    } else {
                        done(false, "",
                             r.error().empty() ? "HTTP status " + std::to_string(r.status()) : r.error());
                    }
                },
                alive_);
            return;
        }
        // Only a job that began with a house file may read local files. The refusal is posted, so
        // `done` runs after the caller has returned, as it does for a file.
        if (!local_) {
            PostCallback([done, url] {
                done(false, "", "the ad server named a non-HTTP address: " + WithoutQuery(url));
            });
            return;
        }
        std::string error;
        auto bytes = Resources::ReadFile(url, "", error);
        PostCallback([done, alive = alive_, bytes = std::move(bytes), error] {
            // The network object went away between the read and this callback, so the result is
            // dropped.
            if (alive.expired()) return;
            if (bytes) {
                done(true, *bytes, "");
            } else {
                done(false, "", error);
            }
        });
    }

    void OnAnswer(const std::string& body) {
        VastParse parsed = ParseVast(body);
        if (!parsed.ad) {
            Fail(parsed.errorCode, parsed.error);
            return;
        }
        // Done before the checks below, so a failure further down the chain also reaches this
        // level's error trackers. An answer that does not parse adds none, and only the levels
        // above it are told.
        creative->trackers.Add(*parsed.ad);
        if (parsed.ad->wrapper) {
            // With a limit of 5, five wrappers are followed and the sixth makes depth_ 6 and
            // fails.
            if (++depth_ > settings_.maxWrapperDepth) {
                Fail(VastError::WrapperLimit,
                     "more than " + std::to_string(settings_.maxWrapperDepth) + " wrappers in a row");
                return;
            }
            FetchAnswer(parsed.ad->adTagUri);
            return;
        }
        creative->inline_ = std::move(*parsed.ad);
        // The pointer leads into inline_.mediaFiles, so inline_ must not change while `media` is
        // in use.
        const VastMediaFile* media = PickMediaFile(creative->inline_);
        if (!media) {
            Fail(VastError::NoSupportedMedia, "the ad has no WebM, MP4 or Ogg clip");
            return;
        }
        auto self = shared_from_this();
        // The game's own clips were decoded by its content check; opening one at every level start
        // would load the video module, and FFmpeg's hundred-odd libraries with it, into runs that
        // never play an ad. A clip it cannot play still fails when shown, as a media error.
        const bool ours = local_ && !IsHttp(media->url);
        Fetch(media->url, settings_.media, [self, ours](bool ok, std::string bytes, std::string error) {
            if (!ok) {
                self->Fail(VastError::MediaNotFound, "the ad's clip could not be fetched: " + error);
                return;
            }
            std::string why;
            auto clip = std::make_shared<const std::string>(std::move(bytes));
            // A trial opening without sound, thrown away at once; Show opens the clip again. It
            // lets a bad clip fail as a load error instead of at show time.
            if (!ours && !VideoDecoder::Open(clip, nullptr, why)) {
                self->Fail(VastError::MediaProblem, "the ad's clip cannot be played: " + why);
                return;
            }
            // Set before loaded_ runs, because the ad object built there may be shown as soon as
            // the listener has it.
            self->creative->clip = std::move(clip);
            self->loaded_(self->creative);
        });
    }

    // Fires the error trackers gathered so far. If the first fetch failed there are none, and only
    // the callback hears of it.
    void Fail(int code, const std::string& message) {
        FireAll(creative->trackers.errors, code);
        failed_(code, message);
    }

    VastSettings settings_;
    std::weak_ptr<const VastAdNetwork::State> alive_;  // the client that asked; gone: the request stops
    // True when the job began with a house file: it permits file reads and skips the trial opening
    // of local clips.
    bool local_;
    Loaded loaded_;
    Failed failed_;
    std::set<std::string> seen_;
    int depth_ = 0;
};

// Joins with '?' or '&' depending on the server address: "host/ad" gets "?slot=", "host/ad?k=1"
// gets "&slot=". Only the slot id is free text and needs escaping.
std::string RequestUrl(const VastSettings& s, const AdSlot& slot) {
    std::string url = s.serverUrl;
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "slot=" + net::HttpClient::Escape(slot.codeId);
    url += "&w=" + std::to_string(slot.imageWidth) + "&h=" + std::to_string(slot.imageHeight);
    url += slot.orientation == AdOrientation::Vertical ? "&orientation=vertical" : "&orientation=horizontal";
    return url;
}

}  // namespace

VastAdNetwork::VastAdNetwork(VastSettings settings) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

// Releasing state_ expires the weak pointer each running LoadJob holds, which is how pending loads
// learn to stop.
VastAdNetwork::~VastAdNetwork() = default;

// The listener must not be null, since the callbacks use it unchecked. The clip is already in
// memory when the ad is handed over, so "loaded" and "cached" are reported together.
void VastAdNetwork::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
    const bool local = state_->settings.serverUrl.empty();
    auto job = std::make_shared<LoadJob>(
        state_, local,
        [listener](std::shared_ptr<Creative> c) {
            PostCallback([listener, c] {
                listener->OnRewardVideoAdLoad(std::make_shared<VastRewardAd>(c));
                listener->OnRewardVideoCached();
            });
        },
        [listener](int code, std::string message) {
            PostCallback([listener, code, message] { listener->OnError(code, message); });
        });
    job->creative->rewarded = true;
    job->creative->rewardName = slot.rewardName;
    job->creative->rewardAmount = slot.rewardAmount;
    job->FetchAnswer(local ? state_->settings.houseFolder + "/HouseRewarded.vast.xml"
                           : RequestUrl(state_->settings, slot));
}

// Works like the reward load, with `rewarded` left at false and no reward fields to fill. Here too
// the listener must not be null.
void VastAdNetwork::LoadFullScreenVideoAd(const AdSlot& slot,
                                          std::shared_ptr<FullScreenVideoAdListener> listener) {
    const bool local = state_->settings.serverUrl.empty();
    auto job = std::make_shared<LoadJob>(
        state_, local,
        [listener](std::shared_ptr<Creative> c) {
            PostCallback([listener, c] {
                listener->OnFullScreenVideoAdLoad(std::make_shared<VastFullScreenAd>(c));
                listener->OnFullScreenVideoCached();
            });
        },
        [listener](int code, std::string message) {
            PostCallback([listener, code, message] { listener->OnError(code, message); });
        });
    job->FetchAnswer(local ? state_->settings.houseFolder + "/HouseFullScreen.vast.xml"
                           : RequestUrl(state_->settings, slot));
}

// A reference to the live list: later ads add to it and clearing empties it, so copy it to keep a
// snapshot.
const std::vector<std::string>& VastAdNetwork::FiredTracking() {
    return Fired();
}

void VastAdNetwork::ClearFiredTracking() {
    Fired().clear();
}

}  // namespace engine::sdk
