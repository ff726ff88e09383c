#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/BlockCache.hpp"

using namespace engine;

namespace {

// A block comes back to the next request on its thread; one given back on another thread is
// kept (and freed when it ends) by that thread. The sanitizer build catches a block freed twice
// or lost.
TEST(BlockCache, ReusesGivenBlocksAndLetsThemMoveBetweenThreads) {
    using Cache = BlockCache<48>;
    void* a = Cache::Take();
    Cache::Give(a);
    EXPECT_EQ(Cache::Take(), a);

    std::vector<void*> taken;
    for (int i = 0; i < 100; ++i) taken.push_back(Cache::Take());
    void* reusedThere = nullptr;
    std::thread([&] {
        for (void* p : taken) Cache::Give(p);
        reusedThere = Cache::Take();
        Cache::Give(reusedThere);
    }).join();
    EXPECT_EQ(reusedThere, taken.back());
    Cache::Give(a);
}

}  // namespace
