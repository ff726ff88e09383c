#pragma once
// A minimal room-server client: connects (blocking) on first use, sends requests and logs the
// responses it receives. It hands them to nobody.
#include <atomic>

#include "game/net/Bytes.hpp"
#include "game/net/ClientRequest.hpp"
#include "game/net/SocketLink.hpp"

namespace game {

class CustomSocket11 {
  public:
    static constexpr std::size_t kReceiveBufferSize = 32768;

    // Connects to APIS::socketUrl : APIS::socket11Port on the first call.
    static CustomSocket11& getInstance();
    static void ResetInstance();

    CustomSocket11();
    ~CustomSocket11();
    CustomSocket11(const CustomSocket11&) = delete;
    CustomSocket11& operator=(const CustomSocket11&) = delete;

    bool sendMsg(ClientRequest& request);
    void closeSocket();
    bool connected() const { return connected_; }

  private:
    void BeginReceive();
    void OnReceive(const asio::error_code& ec, std::size_t n);

    SocketLink link_;
    Bytes m_receiveBuffer;
    std::atomic<bool> connected_{false};
};

}  // namespace game
