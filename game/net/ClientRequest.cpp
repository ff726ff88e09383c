/*
 * Encodes room-server packets and supplies the big-endian append helpers that ChatRequest uses as
 * well. ToBytes checks the content size before anything else, then derives the length fields and
 * appends the parts in wire order.
 */
#include "game/net/ClientRequest.hpp"

#include "engine/core/Log.hpp"

namespace game {

void AppendInt(Bytes& out, std::int32_t value) {
    // Converted to unsigned so the shifts work on the plain bit pattern: -2 goes out as FF FF FF
    // FE.
    const auto u = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(u >> 24));
    out.push_back(static_cast<std::uint8_t>(u >> 16));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

void AppendShort(Bytes& out, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

Bytes ClientRequest::WriterInt(std::int32_t value) {
    Bytes b;
    AppendInt(b, value);
    return b;
}

Bytes ClientRequest::WriteShort(std::int16_t value) {
    Bytes b;
    AppendShort(b, value);
    return b;
}

Bytes ClientRequest::WriterString(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes ClientRequest::ToBytes() {
    const std::size_t n = messageContent.size();
    if (n > kMaxContentBytes) {
        // A wrapped length would make the server misread everything after this packet.
        engine::log::Error(
            "ClientRequest headCode = {}: content of {} bytes exceeds the {}-byte limit; not sent", headCode,
            n, kMaxContentBytes);
        totelLenght = 0;
        return {};
    }
    messageContentLength = static_cast<std::int16_t>(n);
    // Len leaves out the flag and itself. Two bytes of content give 6 + 2 = 8, and 13 bytes in
    // all; empty content also drops the 16-bit length, giving 4 and 9.
    Len = n == 0 ? 4 : 6 + static_cast<std::int32_t>(n);
    Bytes out;
    out.reserve(11 + n);
    out.push_back(Flag);
    AppendInt(out, Len);
    AppendInt(out, headCode);
    if (n > 0) {
        AppendShort(out, messageContentLength);
        out.insert(out.end(), messageContent.begin(), messageContent.end());
    }
    totelLenght = static_cast<std::int32_t>(out.size());
    return out;
}

}  // namespace game
