#pragma once
// The analytics service as the game sees it: tracking started with an app id and a channel, an
// account per device with a level, and custom events carrying named integer values. Events are
// kept in a small SQLite queue in the data folder and, when a collector is set, sent to it in
// batches (AnalyticsUploader); with no collector they stay in the queue.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace engine::net {
class HttpRequest;
}

namespace engine::sdk {

struct AnalyticsSettings {
    std::string collectorUrl;  // the collector's HTTP tracking address; "" keeps events local
    std::string siteId;        // the collector's id of the game
};

class AnalyticsAccount {
  public:
    explicit AnalyticsAccount(std::string id) : id_(std::move(id)) {}
    const std::string& id() const { return id_; }
    int level() const { return level_; }
    void SetLevel(int level);

  private:
    std::string id_;
    int level_ = 0;
};

class Analytics {
  public:
    // Where events go; takes effect at the next StartTracking.
    static void Configure(AnalyticsSettings settings);
    static void StartTracking(const std::string& appId, const std::string& channelId);
    static void EndTracking();
    static bool tracking();
    // A random id made once per data folder and kept with the queue.
    static std::string GetDeviceId();
    static std::shared_ptr<AnalyticsAccount> GetAccount(const std::string& accountId);
    // Queued (committed to the queue file) before it returns; dropped with a log line when not tracking.
    static void OnEvent(const std::string& name, const std::map<std::string, std::int32_t>& values);

    // The queue: "<data dir>/analytics.sqlite", at most kMaxQueued events, sent kBatchSize at a time.
    static std::filesystem::path QueueFile();
    static std::vector<std::string> QueuedEvents();  // oldest first, as they will be sent
    static constexpr std::size_t kMaxQueued = 5000;
    static constexpr std::size_t kBatchSize = 50;
};

// The engine system that sends the queue to the collector once tracking has started.
class AnalyticsUploader final : public EngineSystem {
  public:
    void LateFrame() override;

  private:
    std::shared_ptr<net::HttpRequest> request_;
    std::vector<std::int64_t> sending_;
    std::chrono::steady_clock::duration backoff_{};
    std::chrono::steady_clock::time_point next_{};
    std::uint64_t version_ = 0;
};

}  // namespace engine::sdk
