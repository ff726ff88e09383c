/*
 * Makes one blocking connection to the room server in the constructor, then keeps a read pending:
 * OnReceive logs each chunk and calls BeginReceive again. Reads run on link_'s I/O thread, while
 * sendMsg may be called from another thread and then waits for its write. Both sides share the
 * atomic connected_, which is set in the constructor only, so an object that was closed or lost
 * its connection does not connect again.
 */
#include "game/net/CustomSocket11.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/core/SharedInstance.hpp"
#include "game/net/APIS.hpp"

namespace game {

namespace {
SharedInstance<CustomSocket11> g_instance;

const engine::StaticReset g_reset([] { CustomSocket11::ResetInstance(); });
}  // namespace

CustomSocket11& CustomSocket11::getInstance() {
    return g_instance.GetOrCreate();
}

void CustomSocket11::ResetInstance() {
    g_instance.Destroy();
}

CustomSocket11::CustomSocket11() : m_receiveBuffer(kReceiveBufferSize) {
    const std::string host = APIS::socketUrl;
    const int port = APIS::socket11Port;
    if (host.empty()) {
        engine::log::Error("argumentNullException: = {}", "no room server host");
        return;
    }
    // Run waits for the lambda, so host and port can be captured by reference and connected_ is
    // settled when the constructor returns. A failed attempt leaves an object whose sendMsg
    // returns false.
    link_.io().Run([&] {
        if (auto ec = link_.BlockingConnect(host, port)) {
            engine::log::Error("SocketException  == {}", ec.message());
            link_.Close();
            return;
        }
        connected_ = true;
        BeginReceive();
    });
}

CustomSocket11::~CustomSocket11() {
    // The worker must be joined here: m_receiveBuffer and connected_ are destroyed before link_,
    // and a read handler still queued would use them.
    link_.io().Run([this] { link_.Close(); });
    link_.io().Stop();
}

void CustomSocket11::BeginReceive() {
    link_.AsyncRead(m_receiveBuffer.data(), m_receiveBuffer.size(),
                    [this](const asio::error_code& ec, std::size_t n) { OnReceive(ec, n); });
}

void CustomSocket11::OnReceive(const asio::error_code& ec, std::size_t n) {
    // Close aborts the pending read; returning without a new BeginReceive ends the read loop.
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
        engine::log::Error("socket exception {}", ec.message());
        link_.Close();
        connected_ = false;
        return;
    }
    const std::size_t waiting = link_.available();
    engine::log::Info("socket.Available === >>>  {}", waiting);
    constexpr std::size_t kHeader = 15;  // flag, length, head code, status, 16-bit body length
    if (waiting == 0 && n >= kHeader) {
        const std::uint8_t* b = m_receiveBuffer.data();
        const std::uint8_t flag = b[0];
        const std::int32_t headCode = ReadInt(b + 5);
        // Big-endian: bytes 0x01 0x2C give 300. With the top bit set the value is negative, and
        // the clamp below turns it into 0.
        const auto bodyLength = static_cast<std::int16_t>((b[13] << 8) | b[14]);
        engine::log::Info("response.flag = {}", flag);
        if (flag == 1) {
            // Never past what actually arrived.
            const std::size_t m =
                std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(bodyLength, 0)), n - kHeader);
            engine::log::Info("response.headCode = {}  response.message =   <{} bytes>", headCode, m);
        }
    }
    BeginReceive();
}

bool CustomSocket11::sendMsg(ClientRequest& request) {
    if (!connected_) return false;
    Bytes bytes = request.ToBytes();
    // Contents can carry login data: the log gets their size only.
    engine::log::Info("sendMsg  ==>>  {}  content ==> <{} bytes>", request.headCode,
                      request.messageContent.size());
    if (bytes.empty()) return false;
    bytes.resize(static_cast<std::size_t>(request.totelLenght));
    // The handler is used only when sendMsg runs on the I/O thread. Write then gives nullopt, and
    // the true returned below means queued, not sent.
    auto result = link_.Write(std::move(bytes), [](const asio::error_code& ec) {
        if (ec) engine::log::Error("socket exception {}", ec.message());
    });
    if (result && *result) {
        engine::log::Error("socket exception {}", result->message());
        return false;
    }
    return true;
}

void CustomSocket11::closeSocket() {
    link_.io().Run([this] { link_.Close(); });
    connected_ = false;
}

}  // namespace game
