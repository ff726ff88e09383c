/*
 * The constructor binds, listens and starts one thread, which publishes the accepted socket in
 * conn_ and then appends each recv result to received_ until the stream ends. The test's waits
 * block on changed_ until a condition on that state holds or the time runs out; lock_ guards the
 * state on both sides. Send and CloseConnection use whatever conn_ holds at that moment, -1 before
 * the accept, so call WaitConnected first.
 */
#pragma once
// A one-connection TCP server on 127.0.0.1 (ephemeral port) for the client tests, on plain blocking
// sockets: a thread accepts and collects what the client sends; the test sends and closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/net/Bytes.hpp"

namespace nettest {

class TestServer {
  public:
    TestServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads the choice back in
        // network byte order.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The shutdowns wake a thread blocked in accept or recv, so that join can return. The
    // descriptors are closed only after the join, while no thread can still be using their
    // numbers.
    ~TestServer() {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
            ::shutdown(listen_, SHUT_RDWR);
            if (conn_ >= 0) ::shutdown(conn_, SHUT_RDWR);
        }
        thread_.join();
        if (conn_ >= 0) ::close(conn_);
        ::close(listen_);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }

    bool WaitConnected(int ms = 5000) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return conn_ >= 0; });
    }
    // Waits until at least n bytes have arrived; gives everything received so far.
    game::Bytes WaitReceived(std::size_t n, int ms = 5000) {
        std::unique_lock lock(lock_);
        // The result of the wait is dropped: after a timeout the caller gets fewer than n bytes,
        // so it has to check the size.
        changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return received_.size() >= n; });
        return received_;
    }
    bool WaitPeerClosed(int ms = 5000) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return peerClosed_; });
    }
    void Send(const game::Bytes& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
            // closed connection into an error return instead of SIGPIPE, and the rest is then
            // dropped silently.
            const ssize_t n = ::send(conn(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // Sends in pieces with a pause between them, so the client reads them apart.
    void SendInPieces(const game::Bytes& bytes, std::initializer_list<std::size_t> cuts, int pauseMs = 30) {
        // The cuts are ascending offsets into bytes, not piece lengths: {3, 6} on 22 bytes sends
        // 3, 3 and 16.
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            Send(game::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                             bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            from = cut;
        }
        Send(game::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end()));
    }
    // Shutdown keeps the descriptor valid for the thread's recv, which then returns and sets
    // peerClosed_ too.
    void CloseConnection() { ::shutdown(conn(), SHUT_RDWR); }

  private:
    int conn() {
        std::lock_guard lock(lock_);
        return conn_;
    }
    void Serve() {
        const int c = ::accept(listen_, nullptr, nullptr);
        if (c < 0) return;
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        {
            std::lock_guard lock(lock_);
            conn_ = c;
            // A destructor that took the lock before this block saw conn_ as -1 and could not shut
            // it down, so the thread does it here and recv ends at once.
            if (stopping_) ::shutdown(conn_, SHUT_RDWR);
        }
        changed_.notify_all();
        std::uint8_t buf[65536];
        for (;;) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            std::lock_guard lock(lock_);
            if (n <= 0) {
                peerClosed_ = true;
                changed_.notify_all();
                return;
            }
            received_.insert(received_.end(), buf, buf + n);
            changed_.notify_all();
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
    int conn_ = -1;
    game::Bytes received_;
    bool peerClosed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nettest
