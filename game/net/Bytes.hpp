#pragma once
// Bytes as they travel to and from the servers; integers on the wire are big-endian.
#include <cstdint>
#include <vector>

namespace game {

using Bytes = std::vector<std::uint8_t>;

// The signed 32-bit integer in p[0..3].
inline std::int32_t ReadInt(const std::uint8_t* p) {
    const std::uint32_t u = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                            (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    return static_cast<std::int32_t>(u);
}

}  // namespace game
