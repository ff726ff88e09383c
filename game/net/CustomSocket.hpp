#pragma once
// The room-server client: asynchronous connect and read on its I/O thread, blocking writes, a
// receive watchdog on its own timer thread, and the decoded responses passed to the callbacks (on
// the reading thread) and to the scene's SocketEventHandle (on the main thread).
#include "game/net/AsioConfig.hpp"  // before any asio header

#include <asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/net/Bytes.hpp"
#include "game/net/CallbackChain.hpp"
#include "game/net/ClientRequest.hpp"
#include "game/net/IoThread.hpp"
#include "game/net/ResponseFramer.hpp"
#include "game/net/SocketLink.hpp"
#include "game/net/StateObject.hpp"

namespace game {

class CustomSocket {
  public:
    using OnResiveSocket = CallbackChain<std::int32_t, const std::string&>::Fn;
    using OnCloseSocket = CallbackChain<>::Fn;

    static CustomSocket& getInstance();
    // Drops the shared client (closing it); run when an Engine ends.
    static void ResetInstance();

    CustomSocket();
    ~CustomSocket();
    CustomSocket(const CustomSocket&) = delete;
    CustomSocket& operator=(const CustomSocket&) = delete;

    // Starts connecting to APIS::socketUrl : APIS::socketPort; ignored while connecting or connected.
    void Connect();
    bool sendMsg(ClientRequest& request);
    bool SendData(Bytes bytes);
    bool sendHeadData();
    void closeSocket();
    void closeSocketWithOutCallBack();
    void DisConnect();

    int AddResiveSocketCallBack(OnResiveSocket cb) { return ResiveSocketCallBack.Add(std::move(cb)); }
    void RemoveResiveSocketCallBack(int id) { ResiveSocketCallBack.Remove(id); }
    int AddCloseSocketCallBack(OnCloseSocket cb) { return CloseSocketCallBack.Add(std::move(cb)); }
    void RemoveCloseSocketCallBack(int id) { CloseSocketCallBack.Remove(id); }

    const Bytes headBytes;
    std::atomic<int> disConnectCount{0};
    std::atomic<bool> isConnected{false};
    std::atomic<bool> isConnectErro{false};
    std::atomic<bool> isConnectBusy{false};
    // The watchdog starts at most once per process.
    static inline std::atomic<bool> hasStartTimer{false};

  private:
    void OnConnected(const asio::error_code& ec, std::uint64_t attempt);
    void BeginRead();
    void OnRead(StateObject* state, const asio::error_code& ec, std::size_t n);
    void StartWatchdog();
    void ArmWatchdog();
    void OnWriteFailed(const asio::error_code& ec);
    void ConnectFailedAtOnce(const std::string& why);

    CallbackChain<std::int32_t, const std::string&> ResiveSocketCallBack;
    CallbackChain<> CloseSocketCallBack;

    SocketLink link_;
    // Touched on the I/O thread only.
    ResponseFramer framer_{ResponseFramer::Kind::Room};
    std::unique_ptr<StateObject> state_;
    bool madeFirstClient_ = false;
    // Raised by every Connect and close: the completion of a connect that was closed since must
    // not touch the flags of the one after it.
    std::atomic<std::uint64_t> attempt_{0};

    IoThread timerThread_;
    asio::steady_timer t_;
    bool watchdogStopped_ = false;  // timer thread only
    std::atomic<int> tickMs_{20000};
    std::atomic<int> ticks_{15};
};

}  // namespace game
