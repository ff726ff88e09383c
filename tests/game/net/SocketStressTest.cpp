// Many packets cut at random points while the main thread writes heartbeats: everything arrives
// whole and in order. The ThreadSanitizer build runs a larger version of the same exchange.
#include <gtest/gtest.h>

#include "NetTestExchange.hpp"
#include "NetTestSupport.hpp"

class SocketStress : public NetTest {};

TEST_F(SocketStress, RandomSplitsKeepEveryPacketWholeAndInOrder) {
    nettest::ExchangeResult r = nettest::RunExchange(
        500, 7, [this](const std::function<bool()>& done) { return FramesUntil(done, 20000); }, handle);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.dispatched, r.expected);
    EXPECT_EQ(r.onReader, 500);
    EXPECT_GT(r.heartbeatBytes, 0u);
    EXPECT_EQ(r.heartbeatBytes % 9, 0u);
    EXPECT_TRUE(r.heartbeatsIntact);
}
