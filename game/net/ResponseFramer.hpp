#pragma once
// Cuts a TCP byte stream from the room or chat server into responses: splits chunks holding several
// packets and joins packets that arrive in pieces. No sockets here, so it can be tested and fuzzed
// on its own; the clients keep one per connection and feed it every chunk they read.
//
// Packet: flag (1) | length L (4) | head code (4) | status (4) | body length m (4) | body (m),
// integers big-endian. Only flag 1 carries a body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/net/Bytes.hpp"
#include "game/net/ClientResponse.hpp"

namespace game {

class ResponseFramer {
  public:
    enum class Kind { Room, Chat };

    static constexpr std::int32_t kHeaderBytes = 17;
    // Lengths come from the network: anything above this is treated as a broken stream.
    static constexpr std::int32_t kMaxPacketBytes = 8 * 1024 * 1024;

    struct Result {
        std::vector<ClientResponse> responses;  // in stream order
        bool sawHeader = false;    // some packet's flag and length were read (feeds the watchdog)
        bool sawLength16 = false;  // some packet announced L = 16 (starts the watchdog)
        bool failed = false;       // the stream is broken; see error()
    };

    explicit ResponseFramer(Kind kind);

    Result Feed(const std::uint8_t* data, std::size_t size);
    Result Feed(const Bytes& chunk) { return Feed(chunk.data(), chunk.size()); }
    void Reset();

    bool isWait() const { return isWait_; }
    // Bytes the pending packet needs before it is decoded; -1 while even its first 5 are missing.
    std::int32_t waitLen() const { return waitLen_; }
    std::size_t pendingBytes() const { return sources_.size(); }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

  private:
    // Decodes packets from block[0, size); returns where it stopped (the start of an incomplete
    // packet, or size).
    std::size_t Decode(const std::uint8_t* block, std::size_t size, Result& out);
    void Fail(std::string error, Result& out);

    Kind kind_;
    Bytes sources_;  // start of an incomplete packet
    bool isWait_ = false;
    std::int32_t waitLen_ = 0;
    std::size_t checkAt_ = 0;  // pending size at which to decode again
    bool failed_ = false;
    std::string error_;
};

}  // namespace game
