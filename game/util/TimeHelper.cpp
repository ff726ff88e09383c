/*
 * Measures the time since a saved start and turns Unix times into local-date text. SaveAStartTime
 * has to run before the two passed-time getters are useful, since both subtract the shared
 * StartDataTime from the current clock. Both text functions go through Format, which takes its
 * calendar fields from ConvertToDate3.
 */
#include "game/util/TimeHelper.hpp"

#include <array>
#include <cstdio>

#include "engine/core/Engine.hpp"

namespace game {

namespace {
// Puts the start back to the clock's epoch, its value before SaveAStartTime has run.
const engine::StaticReset g_reset([] { TimeHelper::StartDataTime = {}; });

// "yyyy" is four digits at least; strftime's %Y writes year 999 as "999".
std::string Format(std::int64_t unixSeconds, bool withTime) {
    std::tm local = TimeHelper::ConvertToDate3(unixSeconds);
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
    const long long year = 1900LL + local.tm_year;
    std::array<char, 64> buf{};
    const int n =
        withTime ? std::snprintf(buf.data(), buf.size(), "%04lld-%02d-%02d %02d:%02d:%02d", year,
                                 local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec)
                 : std::snprintf(buf.data(), buf.size(), "%04lld-%02d-%02d", year, local.tm_mon + 1,
                                 local.tm_mday);
    return std::string(buf.data(), n > 0 ? std::size_t(n) : 0);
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
    // The system clock can be set back, which makes the remainder negative; -300 then becomes 700.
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
    return Format(unixSeconds, false);
}

std::string TimeHelper::ConvertToDate2(std::int64_t unixSeconds) {
    return Format(unixSeconds, true);
}

}  // namespace game
