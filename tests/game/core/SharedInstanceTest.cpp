#include "game/core/SharedInstance.hpp"

#include <gtest/gtest.h>

namespace {

struct Client;
game::SharedInstance<Client> g_slot;

// Like a socket client whose teardown runs callbacks that look for the shared client.
struct Client {
    static inline int made = 0;
    static inline bool sawItselfGone = false;
    Client() { ++made; }
    ~Client() { sawItselfGone = g_slot.get() == nullptr; }
};

TEST(SharedInstance, OwnsWhatItMakesAndDestroysItOutsideTheLock) {
    Client::made = 0;
    Client& first = g_slot.GetOrCreate();
    EXPECT_EQ(&g_slot.GetOrCreate(), &first);
    EXPECT_EQ(Client::made, 1);
    g_slot.Destroy();  // would deadlock if the destructor ran under the lock
    EXPECT_TRUE(Client::sawItselfGone);
    EXPECT_EQ(g_slot.get(), nullptr);
    g_slot.GetOrCreate();
    EXPECT_EQ(Client::made, 2);
    g_slot.Destroy();
}

TEST(SharedInstance, DestroyLeavesABorrowedInstanceAlone) {
    game::SharedInstance<int> slot;
    int scene = 7;
    slot.Set(&scene);
    slot.Destroy();
    EXPECT_EQ(slot.get(), &scene);
    EXPECT_EQ(&slot.GetOrCreate(), &scene);
    slot.Release(&scene);
    EXPECT_EQ(slot.get(), nullptr);
}

}  // namespace
