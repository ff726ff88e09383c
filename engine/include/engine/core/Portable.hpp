#pragma once
// The few things the web toolchain's older C++ library lacks, in one place, so the rest of the code
// is written once: coroutines (only under std::experimental there) and floating-point from_chars.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

// std::from_chars for a float in the general format: no leading blanks, no '+', no hex.
inline std::from_chars_result FromCharsFloat(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool refused = p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' ||
                         (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'));
    if (refused) return {first, std::errc::invalid_argument};
    // The web runtime's locale is always "C", so strtof reads a '.' as the decimal point.
    const std::string copy(first, last);
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
#endif
}

}  // namespace engine
