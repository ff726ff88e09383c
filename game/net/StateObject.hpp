#pragma once
// The state of one read loop: the client it reads from and its receive buffer.
#include "game/net/AsioConfig.hpp"  // before any asio header

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <string>

#include "game/net/Bytes.hpp"

namespace game {

struct StateObject {
    static constexpr std::size_t BufferSize = 2097152;

    explicit StateObject(asio::ip::tcp::socket* c) : client(c), buffer(BufferSize) {}

    asio::ip::tcp::socket* client = nullptr;
    std::int64_t totalBytesRead = 0;  // wide enough for a long session
    Bytes buffer;
    std::string readType;  // not used
};

}  // namespace game
