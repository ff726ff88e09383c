#pragma once
// One TCP connection driven by its own I/O thread: asynchronous connect and read, writes that block
// the caller until the bytes are out, and close. Every socket call happens on the I/O thread, so
// closing from the watchdog or the main thread never races a read in flight.
#include "game/net/AsioConfig.hpp"  // before any asio header

#include <asio/ip/tcp.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/net/Bytes.hpp"
#include "game/net/IoThread.hpp"

namespace game {

class SocketLink {
  public:
    using Handler = std::function<void(const asio::error_code&)>;
    using ReadHandler = std::function<void(const asio::error_code&, std::size_t)>;

    SocketLink() = default;
    ~SocketLink();
    SocketLink(const SocketLink&) = delete;
    SocketLink& operator=(const SocketLink&) = delete;

    IoThread& io() { return io_; }

    // I/O thread only (use io().Post / io().Run from elsewhere).
    bool hasClient() const { return socket_ != nullptr; }
    bool isOpen() const { return socket_ && socket_->is_open(); }
    void MakeClient(bool noDelay);
    // Resolves and connects the current client; `done` runs on the I/O thread.
    void AsyncConnect(const std::string& host, int port, Handler done);
    // Resolves and connects, blocking the I/O thread.
    asio::error_code BlockingConnect(const std::string& host, int port);
    void AsyncRead(std::uint8_t* buffer, std::size_t size, ReadHandler done);
    std::size_t available();
    // Closes and drops the client; queued writes fail with operation_aborted.
    void Close();

    // Any thread. From another thread it blocks until the bytes are written (or failed) and gives
    // the result. On the I/O thread it cannot wait for itself: it queues the bytes, gives nullopt,
    // and `late` runs there with the result.
    std::optional<asio::error_code> Write(Bytes bytes, Handler late);
    asio::ip::tcp::socket* client() const { return socket_.get(); }

  private:
    struct PendingWrite {
        std::shared_ptr<Bytes> bytes;
        Handler done;
    };
    void StartWrite();

    IoThread io_;
    // Shared with every operation in flight on it: closing or replacing the client while a connect
    // or read is pending must not free the socket under that operation.
    std::shared_ptr<asio::ip::tcp::socket> socket_;
    std::unique_ptr<asio::ip::tcp::resolver> resolver_;
    bool noDelay_ = false;
    std::deque<PendingWrite> writes_;
    bool writing_ = false;
};

}  // namespace game
