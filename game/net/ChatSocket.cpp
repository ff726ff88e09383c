/*
 * Keeps one chat connection going: Connect posts the work to the link's I/O, OnConnected starts
 * the first read, and OnRead feeds the framer, delivers the responses and reads again until an
 * error or the end of the stream. hasClient covers a client that is connected or still connecting,
 * while isConnected is what permits writing.
 */
#include "game/net/ChatSocket.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/core/SharedInstance.hpp"
#include "game/net/APIS.hpp"
#include "game/net/SocketEventHandle.hpp"

namespace game {

namespace {
SharedInstance<ChatSocket> g_instance;

const engine::StaticReset g_reset([] { ChatSocket::ResetInstance(); });
}  // namespace

ChatSocket& ChatSocket::getInstance() {
    return g_instance.GetOrCreate();
}

void ChatSocket::ResetInstance() {
    g_instance.Destroy();
}

ChatSocket::~ChatSocket() {
    // Handlers capture this, so the link is closed and its I/O stopped before the members they use
    // are destroyed.
    link_.io().Run([this] { link_.Close(); });
    link_.io().Stop();
}

void ChatSocket::Connect() {
    // Copied on the calling thread, because the posted work runs later and the settings may have
    // changed by then.
    const std::string host = APIS::chatSocketUrl;
    const int port = APIS::chatSocketPort;
    if (host.empty() || port <= 0 || port > 65535) {
        // No retry loop here: the next message tries again.
        engine::log::Error("ChatSocket: no chat server address (host \"{}\", port {})", host, port);
        return;
    }
    // Raised before posting, so a sendMsg in the meantime does not start a second connect.
    hasClient = true;
    isConnected = false;
    link_.io().Post([this, host, port] {
        link_.Close();
        link_.MakeClient(true);
        link_.AsyncConnect(host, port, [this](const asio::error_code& ec) { OnConnected(ec); });
    });
}

void ChatSocket::OnConnected(const asio::error_code& ec) {
    // Closing the link aborts a pending connect. Calling DisConnect here could close the client
    // that a newer Connect has just made.
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
        engine::log::Error("{}", ec.message());
        DisConnect();
        return;
    }
    // Bytes left from an earlier connection would otherwise be read as the start of this one.
    framer_.Reset();
    BeginRead();
    // Log before raising the flag: whoever sees the flag may look for this line.
    engine::log::Info("聊天服务器已经连接!");
    isConnected = true;
}

void ChatSocket::BeginRead() {
    if (!link_.isOpen()) return;
    if (!state_ || state_->client != link_.client()) state_ = std::make_unique<StateObject>(link_.client());
    StateObject* state = state_.get();
    link_.AsyncRead(state->buffer.data(), state->buffer.size(),
                    [this, state](const asio::error_code& ec, std::size_t n) { OnRead(state, ec, n); });
}

void ChatSocket::OnRead(StateObject* state, const asio::error_code& ec, std::size_t n) {
    if (ec == asio::error::operation_aborted) return;
    // Drops a read that belongs to a replaced client. The pointer comparison must stay first: a
    // stale state has been destroyed and cannot be dereferenced.
    if (state != state_.get() || state->client != link_.client() || !link_.isOpen()) return;
    if (ec == asio::error::eof || (!ec && n == 0)) {
        link_.Close();
        hasClient = false;
        isConnected = false;
        SocketEventHandle::Deliver({0, "客户端被动断开聊天服务器", APIS::TIP_MESSAGE, {}});
        return;
    }
    if (ec) {
        engine::log::Error("socket exception:{}", ec.message());
        DisConnect();
        return;
    }
    state->totalBytesRead += static_cast<std::int64_t>(n);
    auto result = framer_.Feed(state->buffer.data(), n);
    // Delivered before the failure check, so responses in the same result as a framing error still
    // reach the scene.
    for (auto& response : result.responses) SocketEventHandle::Deliver(std::move(response));
    if (result.failed) {
        engine::log::Error("socket exception:{}", framer_.error());
        DisConnect();
        return;
    }
    BeginRead();
}

bool ChatSocket::sendMsg(ChatRequest& request) {
    if (!hasClient) {
        Connect();
        return false;
    }
    if (!isConnected) return false;
    Bytes bytes = request.ToBytes();
    if (bytes.empty()) return false;
    return SendData(std::move(bytes));
}

bool ChatSocket::SendData(Bytes bytes) {
    if (!isConnected) {
        if (!hasClient) Connect();  // a connect under way is left to finish
        return false;
    }
    auto result = link_.Write(std::move(bytes), [](const asio::error_code& ec) {
        if (ec) engine::log::Error("{}", ec.message());
    });
    // Returning true means only that no error was known yet; a later one reaches the callback,
    // which just logs it.
    if (result && *result) {
        engine::log::Error("{}", result->message());
        return false;
    }
    return true;
}

void ChatSocket::DisConnect() {
    link_.io().Run([this] { link_.Close(); });
    hasClient = false;
    isConnected = false;
}

}  // namespace game
