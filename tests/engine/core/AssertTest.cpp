/*
 * Checks that a true SHARDFALL_ASSERT passes and a false one aborts, printing its message and the
 * failed expression, in builds without NDEBUG.
 */
#include "engine/core/Assert.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AssertDeathTest, BrokenInvariantAbortsWithItsMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of release builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int held = 1;
    SHARDFALL_ASSERT(held == 1, "kept invariant");
    EXPECT_DEATH(SHARDFALL_ASSERT(held == 2, "count went wrong"),
                 "assertion failed: count went wrong \\(held == 2\\)");
#endif
}

}  // namespace
