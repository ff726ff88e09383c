/*
 * Logs a failed assertion with its place, flushes so the message is written out, then aborts the
 * process.
 */
#include "engine/core/Assert.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    log::Error("assertion failed: {} ({}) at {}:{}", message, condition, file, line);
    Logger().flush();
    std::abort();
}

}  // namespace engine::detail
