#pragma once
// A chat-server request: flag, length, head code, then the user list, the sender id and the voice
// clip, each only when present. Integers are big-endian.
#include <cstdint>
#include <vector>

#include "game/net/Bytes.hpp"

namespace game {

class ChatRequest {
  public:
    virtual ~ChatRequest() = default;

    // Encodes the packet and fills Len and totelLenght; no bytes (and an error in the log) when the
    // packet would not fit the 32-bit length.
    Bytes ToBytes();

    static Bytes WriterInt(std::int32_t value);
    static Bytes WriteShort(std::int16_t value);

    std::uint8_t Flag = 1;
    std::int32_t Len = 0;
    std::int32_t headCode = 0;
    std::vector<std::int32_t> userList;  // empty = absent
    std::int32_t myUUid = 0;             // 0 = absent
    Bytes ChatSound;                     // empty = absent
    std::int32_t totelLenght = 0;
};

class LoginChatRequest : public ChatRequest {
  public:
    explicit LoginChatRequest(std::int32_t userId);
};

class MicInputRequest : public ChatRequest {
  public:
    MicInputRequest(std::vector<std::int32_t> users, Bytes clip);
};

}  // namespace game
