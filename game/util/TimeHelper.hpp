#pragma once
// A start time to measure against, and local-date text of Unix times.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace game {

class TimeHelper {
  public:
    using DateTime = std::chrono::system_clock::time_point;

    static DateTime SaveAStartTime();
    static std::chrono::milliseconds GetPassedTS();
    // The millisecond part (0..999) of the time passed, not the total.
    static int GetPassedMilliseconds();

    static std::string ConvertToDate(std::int64_t unixSeconds);   // "yyyy-MM-dd", local
    static std::string ConvertToDate2(std::int64_t unixSeconds);  // "yyyy-MM-dd HH:mm:ss", local
    static std::tm ConvertToDate3(std::int64_t unixSeconds);      // local date and time

    static inline DateTime StartDataTime{};
};

}  // namespace game
