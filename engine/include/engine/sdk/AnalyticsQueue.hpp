#pragma once
// The analytics events not yet delivered: a small SQLite file in the data folder. A push is
// committed before it returns, so nothing acknowledged is lost when the game is killed; entries
// leave only once the collector has taken them. Bounded: beyond the cap the oldest go, and how
// many went is logged.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

class AnalyticsQueue {
  public:
    struct Entry {
        std::int64_t id = 0;
        std::string payload;
    };

    // nullptr and `error` when the file cannot be opened or is not a queue.
    static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& file, std::size_t maxEntries,
                                                std::string& error);
    ~AnalyticsQueue();

    bool Push(const std::string& payload);
    // The oldest `count` entries, oldest first.
    std::vector<Entry> Peek(std::size_t count) const;
    // Forgets delivered entries.
    void Remove(const std::vector<std::int64_t>& ids);
    std::size_t size() const;
    std::uint64_t dropped() const { return dropped_; }

    // Small values kept with the queue (the device id).
    std::string GetMeta(const std::string& key) const;
    void SetMeta(const std::string& key, const std::string& value);

  private:
    AnalyticsQueue() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t maxEntries_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace engine::sdk
