// Fuzz target for the response framer: decoding a stream in one piece and in random pieces must
// give the same responses and the same verdict, without reading past the data.
// Built and run by scripts/fuzz-framing.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/net/ResponseFramer.hpp"

namespace {
struct Outcome {
    std::vector<game::ClientResponse> responses;
    bool failed = false;
};

Outcome Decode(game::ResponseFramer::Kind kind, const std::uint8_t* data, std::size_t size,
               std::uint32_t seed) {
    game::ResponseFramer framer(kind);
    Outcome out;
    std::mt19937 rng(seed);
    std::size_t from = 0;
    while (from < size) {
        std::size_t piece = size - from;
        if (seed != 0) piece = std::min(piece, std::size_t{1} + rng() % (rng() % 2 ? 8 : 64));
        auto r = framer.Feed(data + from, piece);
        for (auto& res : r.responses) out.responses.push_back(std::move(res));
        out.failed = out.failed || r.failed;
        // Pending bytes never outgrow one packet plus what arrived after it.
        if (framer.pendingBytes() > size) std::abort();
        from += piece;
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::Logger().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto kind = (data[0] & 1) ? game::ResponseFramer::Kind::Chat : game::ResponseFramer::Kind::Room;
    const std::uint32_t seed = 1u + data[1];
    const Outcome whole = Decode(kind, data + 2, size - 2, 0);
    const Outcome pieces = Decode(kind, data + 2, size - 2, seed);
    if (whole.failed != pieces.failed || whole.responses != pieces.responses) {
        std::fprintf(stderr, "whole and piecewise decoding differ: %zu vs %zu responses, failed %d vs %d\n",
                     whole.responses.size(), pieces.responses.size(), whole.failed, pieces.failed);
        std::abort();
    }
    return 0;
}
