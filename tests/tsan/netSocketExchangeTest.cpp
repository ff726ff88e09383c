// The room-server client's I/O, timer and main threads over a long exchange with random split
// points, under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/net/APIS.hpp"
#include "game/net/CustomSocket.hpp"
#include "game/net/SocketEventHandle.hpp"
#include "tests/game/net/NetTestExchange.hpp"

namespace {
// A 10000-packet exchange runs while the test thread pumps engine frames through the callback
// handed to RunExchange. The fixture creates the engine before the game object that lives in it,
// and its short watchdog tick adds timer work to the reads. Teardown goes the other way round: the
// socket singleton is reset while the engine still exists.
class NetExchangeTsan : public ::testing::Test {
  protected:
    NetExchangeTsan() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        engine_ = std::make_unique<engine::Engine>();
        handle_ = &engine::GameObject::Create("Net").AddComponent<game::SocketEventHandle>();
        game::APIS::socketUrl = "127.0.0.1";
        // A short watchdog tick keeps the timer thread busy alongside the reads.
        game::APIS::watchdogTickMs = 5;
        // At 5 ms a tick, this many ticks last 5000 s, far beyond the 120 s one Pump call allows.
        game::APIS::watchdogTicks = 1000000;
    }
    ~NetExchangeTsan() override {
        game::CustomSocket::ResetInstance();
        engine_.reset();
    }
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            // The deadline is looked at only after done() has failed, so a condition that already
            // holds returns true without running a frame.
            if (std::chrono::steady_clock::now() > end) return false;
            engine_->Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    std::unique_ptr<engine::Engine> engine_;
    game::SocketEventHandle* handle_ = nullptr;
};
}  // namespace

TEST_F(NetExchangeTsan, TenThousandPacketsWithRandomSplits) {
    nettest::ExchangeResult r = nettest::RunExchange(
        10000, 11, [this](const std::function<bool()>& done) { return Pump(done); }, *handle_);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.dispatched, r.expected);
    EXPECT_EQ(r.onReader, 10000);
    EXPECT_TRUE(r.heartbeatsIntact);
}
