#pragma once
// A room-server request: flag, length, head code, then (when there is content) a 16-bit content
// length and the UTF-8 content. Integers are big-endian.
#include <cstdint>
#include <string>

#include "game/net/Bytes.hpp"

namespace game {

class ClientRequest {
  public:
    // The 16-bit content length field is signed on the wire.
    static constexpr std::size_t kMaxContentBytes = 32767;

    virtual ~ClientRequest() = default;

    // Encodes the packet and fills Len, messageContentLength and totelLenght. A content that does
    // not fit the 16-bit length gives no bytes and an error in the log, never a corrupt packet.
    Bytes ToBytes();
    virtual void setData() {}

    static Bytes WriterInt(std::int32_t value);
    static Bytes WriteShort(std::int16_t value);
    static Bytes WriterString(const std::string& text);

    std::uint8_t Flag = 1;
    std::int32_t Len = 0;
    std::int32_t headCode = 0;
    std::int16_t messageContentLength = 0;
    std::string messageContent;
    std::int32_t totelLenght = 0;
};

// Appends big-endian integers; shared by both request encoders.
void AppendInt(Bytes& out, std::int32_t value);
void AppendShort(Bytes& out, std::int16_t value);

}  // namespace game
