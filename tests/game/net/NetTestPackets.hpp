#pragma once
// Builds server response packets for the net tests.
#include <cstdint>
#include <optional>
#include <string>

#include "game/net/Bytes.hpp"
#include "game/net/ClientRequest.hpp"

namespace nettest {

using Bytes = game::Bytes;

// flag | L | head code | status | m | body. L defaults to the packet's whole size.
inline game::Bytes Packet(std::int32_t headCode, std::int32_t status, const std::string& body,
                          std::optional<std::int32_t> L = std::nullopt, std::uint8_t flag = 1) {
    game::Bytes b{flag};
    const auto m = static_cast<std::int32_t>(body.size());
    game::AppendInt(b, L.value_or(17 + m));
    game::AppendInt(b, headCode);
    game::AppendInt(b, status);
    game::AppendInt(b, m);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline game::Bytes Join(const game::Bytes& a, const game::Bytes& b) {
    game::Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

inline game::Bytes Slice(const game::Bytes& b, std::size_t from, std::size_t to) {
    return game::Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                       b.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace nettest
