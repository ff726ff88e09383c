#include "game/util/TimeHelper.hpp"

#include <array>

#include "engine/core/Engine.hpp"

namespace game {

namespace {
const engine::StaticReset g_reset([] { TimeHelper::StartDataTime = {}; });

std::string Format(std::int64_t unixSeconds, const char* format) {
    std::tm local = TimeHelper::ConvertToDate3(unixSeconds);
    std::array<char, 64> buf{};
    const std::size_t n = std::strftime(buf.data(), buf.size(), format, &local);
    return std::string(buf.data(), n);
}
}  // namespace

TimeHelper::DateTime TimeHelper::SaveAStartTime() {
    StartDataTime = std::chrono::system_clock::now();
    return StartDataTime;
}

std::chrono::milliseconds TimeHelper::GetPassedTS() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() -
                                                                 StartDataTime);
}

int TimeHelper::GetPassedMilliseconds() {
    const auto ms = GetPassedTS().count() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

std::tm TimeHelper::ConvertToDate3(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string TimeHelper::ConvertToDate(std::int64_t unixSeconds) {
    return Format(unixSeconds, "%Y-%m-%d");
}

std::string TimeHelper::ConvertToDate2(std::int64_t unixSeconds) {
    return Format(unixSeconds, "%Y-%m-%d %H:%M:%S");
}

}  // namespace game
