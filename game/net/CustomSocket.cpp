#include "game/net/CustomSocket.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/core/SharedInstance.hpp"
#include "game/net/APIS.hpp"
#include "game/net/ClientRequests.hpp"
#include "game/net/SocketEventHandle.hpp"

namespace game {

namespace {
SharedInstance<CustomSocket> g_instance;

const engine::StaticReset g_reset([] { CustomSocket::ResetInstance(); });

Bytes EncodeHead() {
    HeadRequest head;
    return head.ToBytes();
}
}  // namespace

CustomSocket& CustomSocket::getInstance() {
    return g_instance.GetOrCreate();
}

void CustomSocket::ResetInstance() {
    g_instance.Destroy();
    hasStartTimer = false;
}

CustomSocket::CustomSocket() : headBytes(EncodeHead()), t_(timerThread_.context()) {}

CustomSocket::~CustomSocket() {
    // The timer goes first: a tick may be closing the connection through the I/O thread.
    timerThread_.Run([this] {
        // A tick already due cannot be cancelled; the flag stops it re-arming.
        watchdogStopped_ = true;
        t_.cancel();
    });
    timerThread_.Stop();
    link_.io().Run([this] { link_.Close(); });
    link_.io().Stop();
}

void CustomSocket::ConnectFailedAtOnce(const std::string& why) {
    engine::log::Error("{}", why);
    SocketEventHandle::Deliver({0, "服务器断开连接，请重新运行程序或稍后再试", APIS::TIP_MESSAGE, {}});
    isConnected = false;
    isConnectErro = true;
    isConnectBusy = false;
    closeSocket();
}

void CustomSocket::Connect() {
    if (isConnected || isConnectBusy.exchange(true)) return;
    const std::string host = APIS::socketUrl;
    const int port = APIS::socketPort;
    tickMs_ = APIS::watchdogTickMs;
    ticks_ = APIS::watchdogTicks;
    isConnectErro = false;
    if (host.empty() || port <= 0 || port > 65535) {
        ConnectFailedAtOnce("CustomSocket: no room server address (host \"" + host + "\", port " +
                            std::to_string(port) + ")");
        return;
    }
    const std::uint64_t attempt = ++attempt_;
    const bool posted = link_.io().Post([this, host, port, attempt] {
        if (attempt != attempt_) return;  // closed before it began
        if (!link_.hasClient()) {
            // The first client keeps the default; clients made after a close get no-delay.
            link_.MakeClient(madeFirstClient_);
            madeFirstClient_ = true;
        }
        link_.AsyncConnect(host, port,
                           [this, attempt](const asio::error_code& ec) { OnConnected(ec, attempt); });
    });
    if (!posted) ConnectFailedAtOnce("CustomSocket: client is shutting down");
}

void CustomSocket::OnConnected(const asio::error_code& ec, std::uint64_t attempt) {
    if (attempt != attempt_) return;  // closed while connecting; the closer cleared the flags
    isConnectBusy = false;
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
        engine::log::Error("{}", ec.message());
        closeSocket();
        return;
    }
    framer_.Reset();  // nothing from an earlier connection joins this one
    BeginRead();
    disConnectCount = 0;  // each connection is watched from its own start
    // Log before raising the flag: whoever sees the flag may look for this line.
    engine::log::Info("服务器已经连接!");
    isConnected = true;
}

void CustomSocket::BeginRead() {
    if (!link_.isOpen()) {
        engine::log::Error("连接服务端失败 {}", "not connected");
        return;
    }
    if (!state_ || state_->client != link_.client()) state_ = std::make_unique<StateObject>(link_.client());
    StateObject* state = state_.get();
    link_.AsyncRead(state->buffer.data(), state->buffer.size(),
                    [this, state](const asio::error_code& ec, std::size_t n) { OnRead(state, ec, n); });
}

void CustomSocket::OnRead(StateObject* state, const asio::error_code& ec, std::size_t n) {
    if (ec == asio::error::operation_aborted) return;  // we closed it; the closer told everyone
    if (state != state_.get() || state->client != link_.client() || !link_.isOpen()) return;
    if (ec == asio::error::eof || (!ec && n == 0)) {
        link_.Close();
        isConnected = false;
        engine::log::Info("客户端被动断开");
        SocketEventHandle::NoticeDisconnect();
        return;
    }
    if (ec) {
        engine::log::Error("socket exception:{}", ec.message());
        closeSocket();
        return;
    }
    state->totalBytesRead += static_cast<std::int64_t>(n);
    auto result = framer_.Feed(state->buffer.data(), n);
    if (result.sawHeader) disConnectCount = 0;
    if (result.sawLength16 && !hasStartTimer.exchange(true)) StartWatchdog();
    for (auto& response : result.responses) {
        ResiveSocketCallBack(response.headCode, response.message);
        SocketEventHandle::Deliver(std::move(response));
    }
    if (result.failed) {
        engine::log::Error("socket exception:{}", framer_.error());
        closeSocket();
        return;
    }
    BeginRead();
}

void CustomSocket::StartWatchdog() {
    timerThread_.Post([this] { ArmWatchdog(); });
}

void CustomSocket::ArmWatchdog() {
    if (watchdogStopped_) return;
    t_.expires_after(std::chrono::milliseconds(tickMs_.load()));
    t_.async_wait([this](const asio::error_code& ec) {
        if (ec || watchdogStopped_) return;
        if (!isConnected) {
            // Nothing to watch: a closed connection is not closed again, and the next one starts
            // from zero.
            disConnectCount = 0;
            ArmWatchdog();
            return;
        }
        if (++disConnectCount > ticks_ - 1) {
            // Stays stopped for later connections.
            watchdogStopped_ = true;
            disConnectCount = 0;
            engine::log::Info("Socket  watchdog: no packet for {} ticks, closing", ticks_.load());
            closeSocket();
            return;
        }
        ArmWatchdog();
    });
}

bool CustomSocket::sendMsg(ClientRequest& request) {
    Bytes bytes = request.ToBytes();
    if (bytes.empty()) return false;  // refused by the encoder, which said why
    return SendData(std::move(bytes));
}

void CustomSocket::OnWriteFailed(const asio::error_code& ec) {
    if (ec != asio::error::not_connected) engine::log::Error("{}", ec.message());
    engine::log::Error("服务器断开连接");
    closeSocket();
}

bool CustomSocket::SendData(Bytes bytes) {
    if (!isConnected) {
        engine::log::Error("服务器断开连接");
        closeSocket();
        return false;
    }
    auto result = link_.Write(std::move(bytes), [this](const asio::error_code& ec) {
        if (ec) OnWriteFailed(ec);
    });
    if (result && *result) {
        OnWriteFailed(*result);
        return false;
    }
    return true;
}

bool CustomSocket::sendHeadData() {
    engine::log::Info("send head data");
    auto lost = [this] {
        isConnected = false;
        SocketEventHandle::NoticeDisconnect();
    };
    if (!isConnected) {
        lost();
        return false;
    }
    auto result = link_.Write(headBytes, [lost](const asio::error_code& ec) {
        if (!ec) return;
        engine::log::Error("{}", ec.message());
        lost();
    });
    if (result && *result) {
        engine::log::Error("{}", result->message());
        lost();
        return false;
    }
    return true;
}

void CustomSocket::DisConnect() {
    // A connect still pending is abandoned here, so a Connect right after this starts afresh.
    ++attempt_;
    link_.io().Run([this] { link_.Close(); });
    isConnected = false;
    isConnectBusy = false;
    disConnectCount = 0;
}

void CustomSocket::closeSocketWithOutCallBack() {
    DisConnect();
    isConnected = false;
}

void CustomSocket::closeSocket() {
    DisConnect();
    isConnected = false;
    CloseSocketCallBack();
}

}  // namespace game
