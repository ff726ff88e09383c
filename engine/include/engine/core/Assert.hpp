#pragma once
// Checks of the engine's own invariants, which only a programming error can break. In debug builds a
// broken one logs what failed and where, then aborts; release builds (NDEBUG) drop the check and its
// condition entirely, so a condition must have no effect the program relies on.

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#ifdef NDEBUG
#define SHARDFALL_ASSERT(condition, message) ((void)0)
#else
#define SHARDFALL_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
