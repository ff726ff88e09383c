/*
 * Sends log messages through one shared logger to two sinks: a colour console on stderr and a
 * distributor that feeds the live LogCapture objects. A LogCapture adds its own sink when built,
 * collects message text in memory, and takes the sink out again when destroyed.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine {

namespace {
struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> captures;
    std::shared_ptr<spdlog::logger> logger;
    LogState() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        captures = std::make_shared<spdlog::sinks::dist_sink_mt>();
        logger = std::make_shared<spdlog::logger>("shardfall", spdlog::sinks_init_list{console, captures});
        // The logger lets everything through and each sink filters for itself, so a debug message
        // still reaches captures while the console, set to info, drops it.
        logger->set_level(spdlog::level::trace);
        console->set_level(spdlog::level::info);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

spdlog::logger& Logger() {
    return *State().logger;
}

void SetConsoleLogLevel(spdlog::level::level_enum level) {
    State().console->set_level(level);
}

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    // Guards lines against the LogCapture readers, which don't hold the base sink's own mutex.
    mutable std::mutex read;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(read);
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    State().captures->add_sink(sink_);
}
LogCapture::~LogCapture() {
    // Without this the distributor would keep its shared pointer and go on filling the sink.
    State().captures->remove_sink(sink_);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(sink_->read);
    return sink_->lines;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a line holding the text twice adds 1. An empty text
// matches each line.
std::size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(sink_->read);
    return std::count_if(sink_->lines.begin(), sink_->lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->read);
    sink_->lines.clear();
}

}  // namespace engine
