// The legacy clients' lifetime faults: a connect pending while its client is closed, replaced or
// destroyed; connecting again after a close; callbacks that throw; the watchdog across a close.
// Runs under AddressSanitizer with the rest of the suite.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "NetTestPackets.hpp"
#include "NetTestServer.hpp"
#include "NetTestSupport.hpp"
#include "game/net/ClientRequests.hpp"

using game::APIS;
using game::ChatSocket;
using game::CustomSocket;
using nettest::Packet;

namespace {

// A listener whose accept queue is full: a further connect stays pending (its SYN goes unanswered).
class FullListener {
  public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& f : fillers_) {
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~FullListener() {
        for (int f : fillers_) ::close(f);
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1, port_ = 0;
    int fillers_[2] = {-1, -1};
};

class ClientLifetime : public NetTest {
  protected:
    ClientLifetime() {
        CustomSocket::getInstance().AddCloseSocketCallBack([this] { ++closes; });
    }
    nettest::TestServer server;
    FullListener stuck;
    std::atomic<int> closes{0};
};

TEST_F(ClientLifetime, ClosingReplacingOrDestroyingAPendingConnectFreesNothingInUse) {
    APIS::socketPort = stuck.port();
    APIS::chatSocketPort = stuck.port();
    auto& room = CustomSocket::getInstance();
    // Long enough for the address to resolve, so the connect itself is what is pending.
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    room.Connect();
    EXPECT_TRUE(room.isConnectBusy);
    settle();
    room.closeSocket();  // frees the client under the pending connect
    CustomSocket::getInstance().Connect();
    settle();
    CustomSocket::ResetInstance();  // destroyed while connecting: quitting mid-connect

    auto& chat = ChatSocket::getInstance();
    chat.Connect();
    settle();
    APIS::chatSocketPort = server.port();
    chat.Connect();  // replaces the pending client
    ASSERT_TRUE(server.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return chat.isConnected.load(); }));
    ChatSocket::getInstance().Connect();
    ChatSocket::ResetInstance();
}

TEST_F(ClientLifetime, ConnectWorksRightAfterACloseOrDisconnect) {
    auto& room = CustomSocket::getInstance();
    APIS::socketPort = stuck.port();
    room.Connect();
    room.closeSocket();  // the aborted connect has not completed yet
    APIS::socketPort = server.port();
    room.Connect();
    ASSERT_TRUE(server.WaitConnected()) << "the connect after the close was dropped";
    ASSERT_TRUE(FramesUntil([&] { return room.isConnected.load(); }));

    room.DisConnect();
    EXPECT_FALSE(room.isConnected);
    nettest::TestServer second;
    APIS::socketPort = second.port();
    room.Connect();
    ASSERT_TRUE(second.WaitConnected()) << "Connect after DisConnect did nothing";
    EXPECT_TRUE(FramesUntil([&] { return room.isConnected.load(); }));
}

TEST_F(ClientLifetime, ThrowingCallbacksLeaveTheConnectionListening) {
    auto& room = CustomSocket::getInstance();
    std::atomic<int> heard{0};
    room.AddResiveSocketCallBack(
        [](std::int32_t, const std::string&) { throw std::runtime_error("bad game code"); });
    room.AddResiveSocketCallBack([](std::int32_t, const std::string&) { throw 42; });
    room.AddResiveSocketCallBack([&](std::int32_t, const std::string&) { ++heard; });
    APIS::socketPort = server.port();
    room.Connect();
    ASSERT_TRUE(server.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return room.isConnected.load(); }));
    server.Send(Packet(APIS::LOGIN_RESPONSE, 0, "one"));
    ASSERT_TRUE(FramesUntil([&] { return heard.load() == 1; }));
    server.Send(Packet(APIS::LOGIN_RESPONSE, 0, "two"));
    ASSERT_TRUE(FramesUntil([&] { return heard.load() == 2; })) << "the reader went deaf";
    EXPECT_TRUE(room.isConnected);
    EXPECT_EQ(log_.Count("socket callback failed: bad game code"), 2u);
    EXPECT_EQ(log_.Count("socket callback failed with a non-standard exception"), 2u);
}

TEST_F(ClientLifetime, TheWatchdogWatchesEachConnectionFromItsOwnStart) {
    APIS::watchdogTickMs = 10;
    APIS::watchdogTicks = 15;
    auto& room = CustomSocket::getInstance();
    APIS::socketPort = server.port();
    room.Connect();
    ASSERT_TRUE(server.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return room.isConnected.load(); }));
    server.Send(Packet(APIS::headRESPONSE, 0, "", 16));  // starts the watchdog
    ASSERT_TRUE(FramesUntil([&] { return room.disConnectCount.load() >= 8; }));
    room.closeSocket();
    EXPECT_EQ(closes, 1);

    nettest::TestServer second;
    APIS::socketPort = second.port();
    room.Connect();
    ASSERT_TRUE(second.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return room.isConnected.load(); }));
    EXPECT_LT(room.disConnectCount, 8) << "the new connection inherited the old one's silence";
    room.closeSocketWithOutCallBack();
    // Three times the watchdog's span while closed: no second close for a closed connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(closes, 1);
}

}  // namespace
