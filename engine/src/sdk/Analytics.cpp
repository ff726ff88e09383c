/*
 * Records tracking events in a queue on disk and delivers them to a collector over HTTP. OnEvent
 * turns an event into a query string and pushes it; LateFrame posts a batch and removes it only
 * after a successful reply, so a batch whose reply is lost is sent again. Both sides meet in one
 * process-wide State, which holds the settings, the account level and the lazily opened queue.
 * StartTracking must come before OnEvent, or the event is dropped.
 */
#include "engine/sdk/Analytics.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/sdk/AnalyticsQueue.hpp"
#include "engine/store/KeyValueStore.hpp"

namespace engine::sdk {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    AnalyticsSettings settings;
    std::string appId, channelId;
    bool tracking = false;
    int accountLevel = 0;
    std::unique_ptr<AnalyticsQueue> queue;
    bool queueFailed = false;
    std::uint64_t settingsVersion = 0;  // a new collector is tried at once
    bool uploading = false;             // tracking started with an engine running
};
State& state() {
    static State s;
    return s;
}
// Replacing the whole State closes the queue and clears queueFailed, so the next use tries to open
// it again.
const StaticReset kReset([] { state() = State{}; });

// Opens the queue on first use. A failure is remembered and logged once; later calls return null
// without trying again.
AnalyticsQueue* Queue() {
    State& s = state();
    if (!s.queue && !s.queueFailed) {
        std::string error;
        s.queue = AnalyticsQueue::Open(Analytics::QueueFile(), Analytics::kMaxQueued, error);
        if (!s.queue) {
            s.queueFailed = true;
            log::Error("analytics: {}", error);
        }
    }
    return s.queue.get();
}

std::string Escaped(const std::string& s) {
    return net::HttpClient::Escape(s);
}

}  // namespace

// Sends the queue to the collector in batches, one request at a time, backing off after failures.
void AnalyticsUploader::LateFrame() {
    const State& s = state();
    if (!s.uploading || s.settings.collectorUrl.empty()) return;
    AnalyticsQueue* queue = Queue();
    if (!queue) return;
    const auto now = Clock::now();
    // New settings cancel the current wait, so a corrected URL need not sit out up to five
    // minutes.
    if (version_ != s.settingsVersion) {
        version_ = s.settingsVersion;
        backoff_ = {};
        next_ = now;
    }
    if (request_) {
        if (!request_->done()) return;
        if (request_->ok()) {
            queue->Remove(sending_);
            backoff_ = {};
        } else {
            // Waits grow 1, 2, 4 and so on to 256 seconds, then stay at 300.
            backoff_ = std::min<Clock::duration>(
                backoff_ == Clock::duration{} ? std::chrono::seconds(1) : backoff_ * 2,
                std::chrono::minutes(5));
            next_ = now + backoff_;
            log::Warn("analytics: delivery failed ({}), next try in {} s",
                      request_->error().empty() ? "HTTP status " + std::to_string(request_->status())
                                                : request_->error(),
                      std::chrono::duration_cast<std::chrono::seconds>(backoff_).count());
        }
        request_.reset();
        sending_.clear();
    }
    // Success leaves next_ in the past, so the next batch can go out in this same frame.
    if (now < next_) return;
    const auto batch = queue->Peek(Analytics::kBatchSize);
    if (batch.empty()) return;
    nlohmann::json body;
    body["requests"] = nlohmann::json::array();
    for (const auto& e : batch) {
        body["requests"].push_back(e.payload);
        // These ids name the batch in flight; events pushed meanwhile get other ids and survive
        // its removal.
        sending_.push_back(e.id);
    }
    net::HttpOptions options;
    options.maxBodyBytes = 64u << 10;
    request_ =
        net::HttpClient::Default().Post(s.settings.collectorUrl, body.dump(), "application/json", options);
}

void AnalyticsAccount::SetLevel(int level) {
    level_ = level;
    // One level serves all accounts: the last SetLevel wins and goes into later events as
    // dimension3.
    state().accountLevel = level;
}

std::filesystem::path Analytics::QueueFile() {
    return KeyValueStore::DataDir() / "analytics.sqlite";
}

void Analytics::Configure(AnalyticsSettings settings) {
    state().settings = std::move(settings);
    ++state().settingsVersion;
}

void Analytics::StartTracking(const std::string& appId, const std::string& channelId) {
    State& s = state();
    s.appId = appId;
    s.channelId = channelId;
    s.tracking = true;
    // Without a running engine events are still queued, but nothing is sent until StartTracking is
    // called again with one.
    if (Engine* e = Engine::Current()) {
        e->GetOrAddSystem<AnalyticsUploader>();
        s.uploading = true;
    }
}

void Analytics::EndTracking() {
    // Only new events stop; the uploader keeps sending what is already queued.
    state().tracking = false;
}

bool Analytics::tracking() {
    return state().tracking;
}

std::string Analytics::GetDeviceId() {
    AnalyticsQueue* queue = Queue();
    std::string id = queue ? queue->GetMeta("deviceId") : "";
    // A missing id reads as an empty string and is replaced by 16 random hex digits. Without a
    // queue nothing is stored, so each call makes a new id.
    if (id.size() == 16) return id;
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 16; ++i) id += kHex[rd() % 16];
    if (queue) queue->SetMeta("deviceId", id);
    return id;
}

std::shared_ptr<AnalyticsAccount> Analytics::GetAccount(const std::string& accountId) {
    return std::make_shared<AnalyticsAccount>(accountId);
}

void Analytics::OnEvent(const std::string& name, const std::map<std::string, std::int32_t>& values) {
    const State& s = state();
    if (!s.tracking) {
        log::Warn("analytics: event {} dropped: tracking has not started", name);
        return;
    }
    AnalyticsQueue* queue = Queue();
    if (!queue) return;
    // One tracking request of the collector's HTTP API: the event's name as its category, the
    // named values as its action ("lv=5,time=0"), a single value also as the event value.
    std::string pairs;
    for (const auto& [key, value] : values)
        pairs += (pairs.empty() ? "" : ",") + key + "=" + std::to_string(value);
    // Site, app, channel and level are fixed here at push time, while the collector URL is read
    // when sending.
    std::string q = "?idsite=" + Escaped(s.settings.siteId) + "&rec=1&apiv=1&_id=" + GetDeviceId() +
                    "&e_c=" + Escaped(name) + "&e_a=" + Escaped(pairs.empty() ? name : pairs);
    if (values.size() == 1) q += "&e_v=" + std::to_string(values.begin()->second);
    q += "&dimension1=" + Escaped(s.appId) + "&dimension2=" + Escaped(s.channelId) +
         "&dimension3=" + std::to_string(s.accountLevel);
    queue->Push(q);
}

std::vector<std::string> Analytics::QueuedEvents() {
    std::vector<std::string> out;
    if (AnalyticsQueue* queue = Queue())
        for (auto& e : queue->Peek(kMaxQueued)) out.push_back(std::move(e.payload));
    return out;
}

}  // namespace engine::sdk
