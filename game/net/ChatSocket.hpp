#pragma once
// The chat-server client (voice clips): connect, read and write like the room-server client, with
// every decoded response passed to the scene's SocketEventHandle.
#include <atomic>
#include <memory>

#include "game/net/Bytes.hpp"
#include "game/net/ChatRequest.hpp"
#include "game/net/ResponseFramer.hpp"
#include "game/net/SocketLink.hpp"
#include "game/net/StateObject.hpp"

namespace game {

class ChatSocket {
  public:
    static ChatSocket& getInstance();
    static void ResetInstance();

    ChatSocket() = default;
    ~ChatSocket();
    ChatSocket(const ChatSocket&) = delete;
    ChatSocket& operator=(const ChatSocket&) = delete;

    // Drops any current client and connects a new one to APIS::chatSocketUrl : APIS::chatSocketPort.
    void Connect();
    // Without a client this connects and drops the request; on an unconnected one it is dropped.
    bool sendMsg(ChatRequest& request);
    bool SendData(Bytes bytes);
    void DisConnect();
    void closeSocket() { DisConnect(); }

    std::atomic<bool> isConnected{false};
    std::atomic<bool> hasClient{false};

  private:
    void OnConnected(const asio::error_code& ec);
    void BeginRead();
    void OnRead(StateObject* state, const asio::error_code& ec, std::size_t n);

    SocketLink link_;
    ResponseFramer framer_{ResponseFramer::Kind::Chat};
    std::unique_ptr<StateObject> state_;
};

}  // namespace game
