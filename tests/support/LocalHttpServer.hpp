#pragma once
// A real HTTP server inside the test process, on 127.0.0.1 and a port the system picks, with a
// record of the paths asked, in order. Handlers run on the server's threads.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.hpp"

class LocalHttpServer {
  public:
    LocalHttpServer() {
        // One request a connection, so stopping never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(0, 200000);
        server.set_keep_alive_timeout(1);
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            std::string target = req.path;
            if (!req.params.empty()) {
                std::string q;
                for (const auto& [k, v] : req.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
                target += q;
            }
            requests_.push_back(target);
        });
        port = server.bind_to_any_port("127.0.0.1");
    }
    ~LocalHttpServer() { Stop(); }

    // Serves; the port is bound already (Url works before), the handlers are set before this.
    void Start() {
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    httplib::Server server;
    int port = 0;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Runs engine frames (1/60 s of game time each, a millisecond of real time apart) until `done`
// holds or `seconds` of real time have passed; returns whether it held.
inline bool FramesUntil(engine::Engine& e, const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
