/*
 * Drives the room client over a real local connection and checks sending, packet framing, closing
 * and reconnecting. Bytes from the server are cut into packets on a reading thread, which calls
 * the receive callbacks at once; the same responses are queued and reach the SocketEventHandle
 * callbacks on the main thread when frames run. The fixture records both paths, so tests can
 * compare their content, order and thread. Two kinds of ending are counted apart: closes for the
 * close callback and disconnects for the notice of a lost connection.
 */
#include "game/net/CustomSocket.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetTestPackets.hpp"
#include "NetTestServer.hpp"
#include "NetTestSupport.hpp"
#include "game/net/ClientRequests.hpp"

using game::APIS;
using game::Bytes;
using game::ClientResponse;
using game::CustomSocket;
using nettest::Join;
using nettest::Packet;

namespace {
// A response cut down to what both paths can report, so that their records compare directly.
struct Seen {
    std::int32_t headCode;
    std::string message;
    bool operator==(const Seen&) const = default;
};

// The client is a singleton, while the server, the records and the counters belong to each test.
class RoomClient : public NetTest {
  protected:
    RoomClient() {
        APIS::socketPort = server.port();
        socket.AddResiveSocketCallBack([this](std::int32_t code, const std::string& body) {
            // This callback runs on the reading thread while the test may be calling Reader, so
            // the list is locked.
            std::lock_guard lock(readLock);
            onReader.push_back({code, body});
            // Sticky: one call on the main thread is enough to leave it true. dispatchedOnMain
            // works the other way round and stays true only while each call is on the main thread.
            readerOnMain = readerOnMain || std::this_thread::get_id() == mainThread;
        });
        socket.AddCloseSocketCallBack([this] { ++closes; });
        // Takes no lock, because these callbacks run from frames on the main thread, which is also
        // where the tests read the list.
        auto record = [this](const ClientResponse& r) {
            dispatched.push_back({r.headCode, r.message});
            dispatchedOnMain = dispatchedOnMain && std::this_thread::get_id() == mainThread;
        };
        handle.LoginCallBack = record;
        handle.JoinRoomCallBack = record;
        handle.CreateRoomCallBack = record;
        handle.outRoomCallback = record;
        handle.serviceErrorNotice = record;
        handle.disConnetNotice = [this] { ++disconnects; };
    }

    // The order matters: the server must have accepted before a test sends through it, and
    // isConnected must be set before the client may write.
    void ConnectNow() {
        socket.Connect();
        ASSERT_TRUE(server.WaitConnected());
        ASSERT_TRUE(FramesUntil([&] { return socket.isConnected.load(); }));
    }
    std::vector<Seen> Reader() {
        // Returns a copy made under the lock, so the caller can compare it while the reader goes
        // on adding.
        std::lock_guard lock(readLock);
        return onReader;
    }

    nettest::TestServer server;
    CustomSocket& socket = CustomSocket::getInstance();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex readLock;
    std::vector<Seen> onReader;
    bool readerOnMain = false;
    std::vector<Seen> dispatched;
    bool dispatchedOnMain = true;
    // Atomic because the close callback can come from a socket thread; disconnects is a plain int
    // since its notice arrives through frames.
    std::atomic<int> closes{0};
    int disconnects = 0;
};
}  // namespace

TEST_F(RoomClient, SendsRequestsAndTheHeartbeatByteForByte) {
    ConnectNow();
    game::LoginRequest login("{}");
    EXPECT_TRUE(socket.sendMsg(login));
    EXPECT_TRUE(socket.sendHeadData());
    // Login and the nine heartbeat bytes are compared as one run, which proves that they leave in
    // call order with nothing in between.
    const Bytes expected = Join(login.ToBytes(), {0x01, 0, 0, 0, 4, 0, 0, 0, 0x30});
    EXPECT_EQ(server.WaitReceived(expected.size()), expected);
    EXPECT_TRUE(log_.Contains("服务器已经连接!"));
    EXPECT_TRUE(log_.Contains("send head data"));
}

TEST_F(RoomClient, ResponsesArriveWholeSplitOrPairedAndReachTheMainThreadInOrder) {
    ConnectNow();
    const Bytes whole = Packet(APIS::LOGIN_RESPONSE, 0, "{\"uid\":7}");
    // Sent with a break after three bytes, before the header is complete, so the reader cannot yet
    // know the packet's length.
    const Bytes afterThree = Packet(APIS::JOIN_ROOM_RESPONSE, 1, "room");
    // Its break at 150 falls within the 300-character body: the length is known, but the packet
    // must wait for the rest.
    const Bytes inBody = Packet(APIS::CREATEROOM_RESPONSE, 2, std::string(300, 'c'));
    const Bytes pair =
        Join(Packet(APIS::OUT_ROOM_RESPONSE, 3, "out"), Packet(APIS::ERROR_RESPONSE, 4, "err"));
    server.Send(whole);
    server.SendInPieces(afterThree, {3});
    server.SendInPieces(inBody, {150});
    server.Send(pair);

    const std::vector<Seen> expected = {{APIS::LOGIN_RESPONSE, "{\"uid\":7}"},
                                        {APIS::JOIN_ROOM_RESPONSE, "room"},
                                        {APIS::CREATEROOM_RESPONSE, std::string(300, 'c')},
                                        {APIS::OUT_ROOM_RESPONSE, "out"},
                                        {APIS::ERROR_RESPONSE, "err"}};
    // Waits with >= so that a response delivered twice also ends the wait and then fails the
    // comparison.
    ASSERT_TRUE(FramesUntil([&] { return dispatched.size() >= expected.size(); }));
    EXPECT_EQ(dispatched, expected);
    EXPECT_TRUE(dispatchedOnMain);
    EXPECT_EQ(Reader(), expected);
    EXPECT_FALSE(readerOnMain);  // the reading-thread callback stays on the reading thread
    EXPECT_EQ(closes, 0);
}

TEST_F(RoomClient, CloseResponseClosesTheConnectionAndCallsTheCloseCallback) {
    ConnectNow();
    // Both packets arrive together, so the login has to be handled before the close behind it ends
    // the connection. The close response itself is not passed on to the recorded callbacks.
    server.Send(Join(Packet(APIS::LOGIN_RESPONSE, 0, "a"), Packet(APIS::CLOSE_RESPONSE, 0, "")));
    ASSERT_TRUE(FramesUntil([&] { return closes.load() == 1; }));
    EXPECT_EQ(dispatched, (std::vector<Seen>{{APIS::LOGIN_RESPONSE, "a"}}));
    EXPECT_FALSE(socket.isConnected);
    EXPECT_TRUE(server.WaitPeerClosed());
}

TEST_F(RoomClient, ServerClosingIsNoticedWithoutTheCloseCallback) {
    ConnectNow();
    server.CloseConnection();
    // The notice is queued by the reader and counted only when a frame dispatches it.
    ASSERT_TRUE(FramesUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(socket.isConnected);
    EXPECT_TRUE(log_.Contains("客户端被动断开"));
    EXPECT_EQ(closes, 0);

    // Writing afterwards reports the lost server and closes properly.
    EXPECT_FALSE(socket.SendData({1, 2, 3}));
    EXPECT_TRUE(log_.Contains("服务器断开连接"));
    // The close callback has run by the time SendData returns, so no frames are needed before
    // counting.
    EXPECT_EQ(closes, 1);
}

TEST_F(RoomClient, WatchdogClosesASilentConnection) {
    // Short ticks let the silence limit pass within the wait.
    APIS::watchdogTickMs = 10;
    ConnectNow();
    // The timer is not started by connecting; the heartbeat answer below does that.
    EXPECT_FALSE(CustomSocket::hasStartTimer);
    server.Send(Packet(APIS::headRESPONSE, 0, "", 16));  // L = 16 starts the watchdog
    ASSERT_TRUE(FramesUntil([&] { return closes.load() == 1; }));
    EXPECT_TRUE(CustomSocket::hasStartTimer);
    EXPECT_FALSE(socket.isConnected);
    EXPECT_TRUE(server.WaitPeerClosed());
    // Closing clears the silence count, so the next connection does not start with this one's
    // ticks.
    EXPECT_EQ(socket.disConnectCount, 0);
}

TEST_F(RoomClient, BrokenLengthClosesTheConnectionAndTheProcessCarriesOn) {
    ConnectNow();
    server.Send(Join(Packet(APIS::LOGIN_RESPONSE, 0, "ok"), Packet(APIS::LOGIN_RESPONSE, 0, "", -1)));
    // Waits for both, because the close comes from the reading side and the login from a frame,
    // and either may be seen first.
    ASSERT_TRUE(FramesUntil([&] { return closes.load() == 1 && !dispatched.empty(); }));
    EXPECT_EQ(dispatched, (std::vector<Seen>{{APIS::LOGIN_RESPONSE, "ok"}}));
    EXPECT_TRUE(log_.Contains("socket exception:packet length -1"));
    EXPECT_TRUE(server.WaitPeerClosed());
}

TEST_F(RoomClient, ReconnectsAfterACloseWithNothingLeftOverFromTheOldConnection) {
    ConnectNow();
    server.Send(nettest::Slice(Packet(APIS::LOGIN_RESPONSE, 0, "half"), 0, 9));  // half a packet
    // Gives the reader time to take in the nine bytes; otherwise the close could come before there
    // was anything to leave over.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    socket.closeSocketWithOutCallBack();
    EXPECT_TRUE(server.WaitPeerClosed());
    nettest::TestServer second;
    APIS::socketPort = second.port();
    socket.Connect();
    ASSERT_TRUE(second.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return socket.isConnected.load(); }));
    second.Send(Packet(APIS::LOGIN_RESPONSE, 0, "again"));
    ASSERT_TRUE(FramesUntil([&] { return !dispatched.empty(); }));
    // Had the old nine bytes been kept, they would stand in front of this packet and its header
    // would be read from the wrong place.
    EXPECT_EQ(dispatched[0].message, "again");
    // The close without callback must stay silent, and so must the reconnect.
    EXPECT_EQ(closes, 0);
}

TEST_F(RoomClient, FailedConnectsCloseAndReportIt) {
    // Nothing listens on the port of a server that has gone.
    int deadPort = 0;
    {
        nettest::TestServer gone;
        deadPort = gone.port();
    }
    APIS::socketPort = deadPort;
    socket.Connect();
    // A refused connect is found out in the background, so the close has to be waited for, unlike
    // the second one below.
    ASSERT_TRUE(FramesUntil([&] { return closes.load() == 1; }));
    EXPECT_FALSE(socket.isConnected);
    // Must be cleared on failure too, or the next Connect would find one still under way.
    EXPECT_FALSE(socket.isConnectBusy);

    // An address that cannot even be tried gives the tip at once.
    APIS::socketUrl = "";
    socket.Connect();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(socket.isConnectErro);
    EXPECT_EQ(handle.pendingResponses(), 1u);  // the tip, which dispatch then drops
    Frames(1);
    EXPECT_EQ(handle.pendingResponses(), 0u);
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(RoomClient, HeartbeatWithoutConnectionNoticesTheDisconnect) {
    // There is no ConnectNow before this: the heartbeat fails at once and queues the notice that
    // the next frame delivers.
    EXPECT_FALSE(socket.sendHeadData());
    Frames(1);
    EXPECT_EQ(disconnects, 1);
    game::HeadRequest head;
    EXPECT_FALSE(socket.sendMsg(head));
    // The failed heartbeat and the failed send together lead to a single close callback.
    EXPECT_EQ(closes, 1);
}
