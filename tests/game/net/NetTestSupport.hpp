#pragma once
// Fixture for the client tests: a fresh engine, a SocketEventHandle in the scene, and a way to run
// frames until something the I/O threads do has happened.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "game/net/APIS.hpp"
#include "game/net/ChatSocket.hpp"
#include "game/net/CustomSocket.hpp"
#include "game/net/CustomSocket11.hpp"
#include "game/net/SocketEventHandle.hpp"
#include "support/EngineTest.hpp"

class NetTest : public EngineTest {
  protected:
    NetTest() : handle(engine::GameObject::Create("Net").AddComponent<game::SocketEventHandle>()) {
        game::APIS::socketUrl = "127.0.0.1";
        game::APIS::chatSocketUrl = "127.0.0.1";
    }

    // The clients go before the fixture's members, which their callbacks may point at.
    ~NetTest() override {
        game::CustomSocket::ResetInstance();
        game::ChatSocket::ResetInstance();
        game::CustomSocket11::ResetInstance();
    }

    // Runs frames (so the handle dispatches) until `done` holds; false after `ms`.
    bool FramesUntil(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    game::SocketEventHandle& handle;
};
