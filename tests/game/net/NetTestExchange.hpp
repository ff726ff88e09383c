#pragma once
// A long room-server exchange for the stress tests: the server sends `count` responses as one
// stream cut at random points, while the main thread dispatches and writes heartbeats.
#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetTestPackets.hpp"
#include "NetTestServer.hpp"
#include "game/net/APIS.hpp"
#include "game/net/CustomSocket.hpp"
#include "game/net/SocketEventHandle.hpp"

namespace nettest {

struct ExchangeResult {
    bool finished = false;
    std::vector<std::pair<int, std::string>> expected, dispatched;
    int onReader = 0;
    std::size_t heartbeatBytes = 0;
    bool heartbeatsIntact = true;
};

// `pump(done)` runs frames until done() holds and says whether it did.
inline ExchangeResult RunExchange(int count, unsigned seed,
                                  const std::function<bool(const std::function<bool()>&)>& pump,
                                  game::SocketEventHandle& handle) {
    ExchangeResult out;
    TestServer server;
    game::APIS::socketPort = server.port();
    auto& socket = game::CustomSocket::getInstance();
    std::atomic<int> onReader{0};
    const int readerId = socket.AddResiveSocketCallBack([&](std::int32_t code, const std::string&) {
        if (code != game::APIS::headRESPONSE) ++onReader;
    });
    const std::int32_t codes[] = {game::APIS::LOGIN_RESPONSE, game::APIS::JOIN_ROOM_RESPONSE,
                                  game::APIS::MessageBox_Notice, game::APIS::CARD_CHANGE};
    auto record = [&](const game::ClientResponse& r) { out.dispatched.emplace_back(r.headCode, r.message); };
    handle.LoginCallBack = record;
    handle.JoinRoomCallBack = record;
    handle.messageBoxNotice = record;
    handle.cardChangeNotice = record;
    // The callbacks point into this frame: withdraw them however we leave.
    struct Withdraw {
        game::SocketEventHandle& h;
        game::CustomSocket& s;
        int id;
        ~Withdraw() {
            s.RemoveResiveSocketCallBack(id);
            s.closeSocketWithOutCallBack();
            h.LoginCallBack = h.JoinRoomCallBack = h.messageBoxNotice = h.cardChangeNotice = nullptr;
        }
    } withdraw{handle, socket, readerId};

    std::mt19937 rng(seed);
    // A heartbeat answer with L = 16 first: it starts the watchdog's timer thread.
    Bytes stream = Packet(game::APIS::headRESPONSE, 0, "", 16);
    for (int i = 0; i < count; ++i) {
        const std::int32_t code = codes[rng() % 4];
        std::string body =
            std::to_string(i) + ":" + std::string(rng() % 200, static_cast<char>('a' + i % 26));
        const Bytes packet = Packet(code, i, body);
        stream.insert(stream.end(), packet.begin(), packet.end());
        out.expected.emplace_back(code, std::move(body));
    }

    socket.Connect();
    if (!server.WaitConnected() || !pump([&] { return socket.isConnected.load(); })) return out;
    std::thread sender([&server, &stream, seed] {
        std::mt19937 cut(seed + 1);
        std::size_t from = 0;
        int pieces = 0;
        while (from < stream.size()) {
            // Mostly mid-sized pieces, often tiny ones that cut a header.
            const std::size_t size = (cut() % 4 == 0) ? 1 + cut() % 6 : 1 + cut() % 700;
            const std::size_t to = std::min(stream.size(), from + size);
            server.Send(Slice(stream, from, to));
            from = to;
            if (++pieces % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int frames = 0;
    out.finished = pump([&] {
        if (++frames % 5 == 0) socket.sendHeadData();
        return out.dispatched.size() >= out.expected.size();
    });
    sender.join();
    const Bytes got = server.WaitReceived(0, 0);
    out.heartbeatBytes = got.size();
    const Bytes beat = socket.headBytes;
    for (std::size_t i = 0; i + beat.size() <= got.size(); i += beat.size())
        out.heartbeatsIntact = out.heartbeatsIntact && Slice(got, i, i + beat.size()) == beat;
    out.onReader = onReader.load();
    return out;
}

}  // namespace nettest
