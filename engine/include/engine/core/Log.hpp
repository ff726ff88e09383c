#pragma once
// The engine log (spdlog). Everything the game and engine report goes through it; tests attach a
// LogCapture to read the exact lines.
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

spdlog::logger& Logger();

namespace log {
template <class... A>
void Info(spdlog::format_string_t<A...> f, A&&... a) {
    Logger().info(f, std::forward<A>(a)...);
}
template <class... A>
void Warn(spdlog::format_string_t<A...> f, A&&... a) {
    Logger().warn(f, std::forward<A>(a)...);
}
template <class... A>
void Error(spdlog::format_string_t<A...> f, A&&... a) {
    Logger().error(f, std::forward<A>(a)...);
}
template <class... A>
void Debug(spdlog::format_string_t<A...> f, A&&... a) {
    Logger().debug(f, std::forward<A>(a)...);
}
}  // namespace log

// While alive, records the message text of every log line (thread-safe).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    bool Contains(std::string_view text) const;  // some line contains `text`
    std::size_t Count(std::string_view text) const;
    void Clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

// Quiets the console (tests, benchmarks); captures still see every line.
void SetConsoleLogLevel(spdlog::level::level_enum level);

}  // namespace engine
