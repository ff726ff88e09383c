/*
 * Runs the chat client and the minimal CustomSocket11 client against a real local server. Sends
 * start on the test's thread, while connecting and receiving finish later, so tests wait on the
 * server's view first and then run frames until the client's flags or callbacks catch up. Ports
 * must be set in APIS before a client connects, because that is where the clients read them.
 */
#include "game/net/ChatSocket.hpp"

#include <gtest/gtest.h>

#include "NetTestPackets.hpp"
#include "NetTestServer.hpp"
#include "NetTestSupport.hpp"
#include "game/net/ClientRequests.hpp"
#include "game/net/CustomSocket11.hpp"

using game::APIS;
using game::Bytes;
using game::ClientResponse;
using nettest::Join;
using nettest::Packet;

namespace {
// Points the chat client at the test's own server and collects each voice clip that is dispatched.
class ChatClient : public NetTest {
  protected:
    ChatClient() {
        APIS::chatSocketPort = server.port();
        handle.micInputNotice = [this](const ClientResponse& r) { clips.push_back(r); };
    }
    // Already built when the constructor body runs, so its port is known there.
    nettest::TestServer server;
    std::vector<ClientResponse> clips;
};
}  // namespace

TEST_F(ChatClient, FirstMessageConnectsThenMessagesGoOutAndClipsComeBack) {
    auto& chat = game::ChatSocket::getInstance();
    game::LoginChatRequest login(7);
    EXPECT_FALSE(chat.sendMsg(login));  // no client yet: connects, drops this one
    ASSERT_TRUE(server.WaitConnected());
    // The server can accept before the client has noted its connection, so the flag needs its own
    // wait before a send can succeed.
    ASSERT_TRUE(FramesUntil([&] { return chat.isConnected.load(); }));
    EXPECT_TRUE(log_.Contains("聊天服务器已经连接!"));
    EXPECT_TRUE(chat.sendMsg(login));
    EXPECT_EQ(server.WaitReceived(17), login.ToBytes());

    const Bytes clip = Packet(APIS::MicInput_Response, 12, std::string(5000, '\x7f'));
    // The first piece ends inside the header and the second inside the 5000-byte body; the last
    // holds the rest of that clip and the whole of the next packet. The reader must both join and
    // split.
    server.SendInPieces(Join(clip, Packet(APIS::MicInput_Response, 13, "")), {3, 2000});
    ASSERT_TRUE(FramesUntil([&] { return clips.size() == 2; }));
    EXPECT_EQ(clips[0].message, "12");
    EXPECT_EQ(clips[0].bytes, Bytes(5000, 0x7f));
    EXPECT_EQ(clips[1].message, "13");
    // A clip without data is still delivered, as an empty one.
    EXPECT_TRUE(clips[1].bytes.empty());
}

TEST_F(ChatClient, ServerClosingDropsTheClient) {
    auto& chat = game::ChatSocket::getInstance();
    chat.Connect();
    ASSERT_TRUE(server.WaitConnected());
    ASSERT_TRUE(FramesUntil([&] { return chat.isConnected.load(); }));
    server.CloseConnection();
    // A lost connection drops the client object too, so the next sendMsg would start again by
    // connecting.
    ASSERT_TRUE(FramesUntil([&] { return !chat.hasClient.load(); }));
    EXPECT_FALSE(chat.isConnected);
}

TEST_F(ChatClient, NoChatAddressFailsOnceWithoutRetrying) {
    APIS::chatSocketUrl = "";
    game::LoginChatRequest login(7);
    EXPECT_FALSE(game::ChatSocket::getInstance().sendMsg(login));
    // Exactly one log line shows that the failed attempt was not repeated.
    EXPECT_EQ(log_.Count("ChatSocket: no chat server address"), 1u);
    EXPECT_FALSE(game::ChatSocket::getInstance().hasClient);
}

TEST_F(ChatClient, MinimalClientConnectsSendsAndLogsResponses) {
    APIS::socket11Port = server.port();
    auto& minimal = game::CustomSocket11::getInstance();
    // No frames are run here: getInstance returns with the connection already made.
    ASSERT_TRUE(minimal.connected());
    game::LoginRequest login("secret-token");
    EXPECT_TRUE(minimal.sendMsg(login));
    EXPECT_EQ(server.WaitReceived(login.ToBytes().size()), login.ToBytes());
    // The log gives the body's size, 12 for "secret-token", and never its text.
    EXPECT_TRUE(log_.Contains("sendMsg  ==>>  1  content ==> <12 bytes>"));
    EXPECT_FALSE(log_.Contains("secret-token"));

    // Its responses carry a 16-bit body length; a length past the data is cut to what came.
    Bytes response = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x7f, 0x00, 'o', 'k'};
    server.Send(response);
    ASSERT_TRUE(FramesUntil([&] { return log_.Contains("response.headCode = 2"); }));
    EXPECT_TRUE(log_.Contains("response.flag = 1"));
    // The length field 0x7f, 0x00 claims far more than the two bytes "ok" that follow, so the
    // reported size is 2.
    EXPECT_TRUE(log_.Contains("response.headCode = 2  response.message =   <2 bytes>"));
}

TEST_F(ChatClient, MinimalClientWithNoServerLogsAndStaysIdle) {
    {
        // The inner scope ends the server before the client starts, leaving a port on which
        // nothing listens.
        nettest::TestServer gone;
        APIS::socket11Port = gone.port();
    }
    auto& minimal = game::CustomSocket11::getInstance();
    EXPECT_FALSE(minimal.connected());
    EXPECT_TRUE(log_.Contains("SocketException  == "));
    game::HeadRequest head;
    EXPECT_FALSE(minimal.sendMsg(head));
}
