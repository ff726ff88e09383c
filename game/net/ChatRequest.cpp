/*
 * Encodes chat packets into one byte vector. The constructors fill the fields; ToBytes first sums
 * the length, then appends the parts in wire order, so both passes must test the same conditions
 * for the optional parts.
 */
#include "game/net/ChatRequest.hpp"

#include <limits>
#include <utility>

#include "engine/core/Log.hpp"
#include "game/net/APIS.hpp"
#include "game/net/ClientRequest.hpp"

namespace game {

Bytes ChatRequest::WriterInt(std::int32_t value) {
    return ClientRequest::WriterInt(value);
}
Bytes ChatRequest::WriteShort(std::int16_t value) {
    return ClientRequest::WriteShort(value);
}

Bytes ChatRequest::ToBytes() {
    // Counts what follows the length field, starting with the 4-byte head code. A login for one
    // user gives 4 + 4 + 4 = 12, and 17 bytes with flag and length.
    std::uint64_t len = 4;
    if (!userList.empty()) len += 4 + 4 * static_cast<std::uint64_t>(userList.size());
    if (myUUid != 0) len += 4;
    if (!ChatSound.empty()) len += 4 + static_cast<std::uint64_t>(ChatSound.size());
    // The 5 bytes of flag and length are taken off the limit so that totelLenght, which includes
    // them, fits 32 bits too.
    if (len > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) - 5) {
        engine::log::Error("ChatRequest headCode = {}: packet of {} bytes is too long; not sent", headCode,
                           len);
        totelLenght = 0;
        return {};
    }
    Len = static_cast<std::int32_t>(len);
    Bytes out;
    out.reserve(5 + len);
    out.push_back(Flag);
    AppendInt(out, Len);
    AppendInt(out, headCode);
    if (!userList.empty()) {
        AppendInt(out, static_cast<std::int32_t>(userList.size()));
        for (auto id : userList) AppendInt(out, id);
    }
    if (myUUid != 0) AppendInt(out, myUUid);
    if (!ChatSound.empty()) {
        AppendInt(out, static_cast<std::int32_t>(ChatSound.size()));
        out.insert(out.end(), ChatSound.begin(), ChatSound.end());
    }
    totelLenght = static_cast<std::int32_t>(out.size());
    return out;
}

LoginChatRequest::LoginChatRequest(std::int32_t userId) {
    headCode = APIS::LoginChat_Request;
    userList = {userId};
}

MicInputRequest::MicInputRequest(std::vector<std::int32_t> users, Bytes clip) {
    headCode = APIS::MicInput_Request;
    userList = std::move(users);
    ChatSound = std::move(clip);
}

}  // namespace game
