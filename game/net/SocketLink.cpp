/*
 * Keeps one replaceable TCP client and a queue of writes, both changed only on the I/O thread.
 * Connect handlers compare socket_ with the client they began with, so a result for a closed or
 * replaced one is reported as aborted. Writes go out one by one: StartWrite sends the front entry,
 * and its completion removes it and starts the next.
 */
#include "game/net/SocketLink.hpp"

#include <asio/connect.hpp>
#include <asio/write.hpp>

#include <future>

namespace game {

SocketLink::~SocketLink() {
    // Does nothing if the owner has already stopped the I/O thread. Otherwise closing cancels
    // pending operations, and Stop joins the worker after their handlers have run, while the
    // members still exist.
    io_.Run([this] {
        Close();
        resolver_.reset();
    });
    io_.Stop();
}

void SocketLink::MakeClient(bool noDelay) {
    socket_ = std::make_shared<asio::ip::tcp::socket>(io_.context());
    noDelay_ = noDelay;
}

void SocketLink::AsyncConnect(const std::string& host, int port, Handler done) {
    if (!socket_) MakeClient(false);
    if (!resolver_) resolver_ = std::make_unique<asio::ip::tcp::resolver>(io_.context());
    std::shared_ptr<asio::ip::tcp::socket> target = socket_;
    resolver_->async_resolve(
        host, std::to_string(port),
        [this, target, done = std::move(done)](const asio::error_code& ec,
                                               const asio::ip::tcp::resolver::results_type& results) {
            // The client may have been closed or replaced while resolving.
            if (socket_ != target) return done(asio::error::operation_aborted);
            if (ec) return done(ec);
            asio::async_connect(
                *target, results,
                [this, target, done](const asio::error_code& cec, const asio::ip::tcp::endpoint&) {
                    if (socket_ != target) return done(asio::error::operation_aborted);
                    if (!cec && noDelay_) {
                        // A connection without no_delay still works, so this error does not fail
                        // the connect.
                        asio::error_code ignored;
                        target->set_option(asio::ip::tcp::no_delay(true), ignored);
                    }
                    done(cec);
                });
        });
}

asio::error_code SocketLink::BlockingConnect(const std::string& host, int port) {
    if (!socket_) MakeClient(false);
    asio::error_code ec;
    asio::ip::tcp::resolver resolver(io_.context());
    auto results = resolver.resolve(host, std::to_string(port), ec);
    if (ec) return ec;
    asio::connect(*socket_, results, ec);
    return ec;
}

void SocketLink::AsyncRead(std::uint8_t* buffer, std::size_t size, ReadHandler done) {
    // Here done runs before AsyncRead returns. On the other path the caller's buffer must stay
    // valid until done is called.
    if (!isOpen()) return done(asio::error::not_connected, 0);
    socket_->async_read_some(
        asio::buffer(buffer, size),
        [keep = socket_, done = std::move(done)](const asio::error_code& ec, std::size_t n) { done(ec, n); });
}

std::size_t SocketLink::available() {
    if (!isOpen()) return 0;
    asio::error_code ec;
    const std::size_t n = socket_->available(ec);
    return ec ? 0 : n;
}

void SocketLink::Close() {
    if (socket_) {
        asio::error_code ignored;
        socket_->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_->close(ignored);
        socket_.reset();
    }
    // The write in flight (if any) completes as aborted; the rest never started.
    std::deque<PendingWrite> dropped;
    // The front entry stays while it is being written, because its completion handler pops it.
    // With three entries and the first in flight, two are dropped; with none in flight, all three.
    while (writes_.size() > (writing_ ? 1u : 0u)) {
        dropped.push_back(std::move(writes_.back()));
        writes_.pop_back();
    }
    for (auto& w : dropped) w.done(asio::error::operation_aborted);
}

void SocketLink::StartWrite() {
    // One async_write at a time: it may send its buffer in several pieces, and a second one could
    // mix its bytes in between.
    if (writing_ || writes_.empty()) return;
    if (!isOpen()) {
        auto w = std::move(writes_.front());
        writes_.pop_front();
        w.done(asio::error::not_connected);
        // Goes on until every entry queued for the closed client has been failed, so no blocked
        // caller is left waiting.
        return StartWrite();
    }
    writing_ = true;
    auto bytes = writes_.front().bytes;
    asio::async_write(*socket_, asio::buffer(*bytes),
                      [this, bytes, keep = socket_](const asio::error_code& ec, std::size_t) {
                          // Cleared before done runs, so a handler that queues another write can
                          // start it. The StartWrite below then sees writing_ set and returns.
                          writing_ = false;
                          auto w = std::move(writes_.front());
                          writes_.pop_front();
                          w.done(ec);
                          StartWrite();
                      });
}

std::optional<asio::error_code> SocketLink::Write(Bytes bytes, Handler late) {
    auto shared = std::make_shared<Bytes>(std::move(bytes));
    if (io_.InThisThread()) {
        writes_.push_back({shared, std::move(late)});
        StartWrite();
        return std::nullopt;
    }
    std::promise<asio::error_code> result;
    auto finished = result.get_future();
    // Capturing result by reference works because this thread stays in finished.get() until the
    // write's handler has set it.
    const bool queued = io_.Post([this, shared, &result] {
        writes_.push_back({shared, [&result](const asio::error_code& ec) { result.set_value(ec); }});
        StartWrite();
    });
    // A refused post never runs the lambda, so waiting on the future would not end.
    if (!queued) return asio::error_code(asio::error::shut_down);
    return finished.get();
}

}  // namespace game
