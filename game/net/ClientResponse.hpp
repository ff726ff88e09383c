#pragma once
// One decoded response of the room or chat server.
#include <cstdint>
#include <string>

#include "game/net/Bytes.hpp"

namespace game {

struct ClientResponse {
    std::int32_t status = 0;
    std::string message;  // UTF-8 body (room server) or the status in decimal (chat server)
    std::int32_t headCode = 0;
    Bytes bytes;  // the data block of a chat response (a voice clip)

    bool operator==(const ClientResponse&) const = default;
};

}  // namespace game
