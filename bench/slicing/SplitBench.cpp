// The linear split of four shapes by 1000 seeded lines, ours beside Clipper and Boost.Geometry.
// Each peer run also times ours on the same lines and reports peer_over_ours (how many times
// faster ours is); before timing, every line's pieces are checked to agree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "SliceShapes.hpp"
#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/PieceCleanup.hpp"

namespace {

using slicebench::Line;
using slicebench::PiecesPerLine;
using slicebench::Polygon;
namespace geo = engine::geometry;

constexpr int kLines = 1000;
constexpr std::uint32_t kSeed = 20261223;

using SplitAll = double (*)(const Polygon&, const std::vector<Line>&, PiecesPerLine*);

double OursSplitAll(const Polygon& outline, const std::vector<Line>& lines, PiecesPerLine* out) {
    double total = 0;
    for (const Line& line : lines) {
        std::vector<Polygon> pieces = engine::slicing::LinearSplit(outline, line.a, line.b);
        for (const Polygon& p : pieces) total += geo::Area(p);
        if (out) out->push_back(std::move(pieces));
    }
    return total;
}

// What a cut leaves once slivers are gone: no pieces at all when fewer than two remain.
std::vector<float> Kept(const std::vector<Polygon>& pieces) {
    std::vector<float> areas;
    for (const Polygon& p : pieces) {
        const Polygon c = engine::slicing::CleanPiece(p);
        if (!c.empty()) areas.push_back(geo::Area(c));
    }
    if (areas.size() < 2) areas.clear();
    return areas;
}

// Lines on which the peer's pieces differ from ours in number or total area.
int Mismatches(const Polygon& outline, const std::vector<Line>& lines, SplitAll peer) {
    PiecesPerLine ours, theirs;
    OursSplitAll(outline, lines, &ours);
    peer(outline, lines, &theirs);
    int bad = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto a = Kept(ours[i]), b = Kept(theirs[i]);
        double sa = 0, sb = 0;
        for (float v : a) sa += v;
        for (float v : b) sb += v;
        if (a.size() != b.size() || std::fabs(sa - sb) > 1e-4 * std::max(sa, 1e-9)) ++bad;
    }
    return bad;
}

double Seconds(SplitAll split, const Polygon& outline, const std::vector<Line>& lines) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(split(outline, lines, nullptr));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Ours(benchmark::State& state, const Polygon& outline) {
    const auto lines = slicebench::Lines(outline, kLines, kSeed);
    for (auto _ : state) benchmark::DoNotOptimize(OursSplitAll(outline, lines, nullptr));
    state.SetItemsProcessed(state.iterations() * kLines);
}

void Peer(benchmark::State& state, const Polygon& outline, SplitAll peer) {
    const auto lines = slicebench::Lines(outline, kLines, kSeed);
    const int bad = Mismatches(outline, lines, peer);
    state.counters["mismatched_lines"] = bad;
    if (bad > 0) state.SkipWithError("pieces differ from ours");
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double t = Seconds(peer, outline, lines);
        state.SetIterationTime(t);
        theirs += t;
        ours += Seconds(OursSplitAll, outline, lines);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["peer_over_ours"] = ours > 0 ? theirs / ours : 0;
}

const bool kRegistered = [] {
    for (const slicebench::Shape& shape : slicebench::Shapes()) {
        const std::string base = "LinearSplit/" + shape.name;
        const Polygon outline = shape.outline;
        benchmark::RegisterBenchmark((base + "/ours").c_str(), Ours, outline)->Unit(benchmark::kMicrosecond);
        const struct {
            const char* name;
            SplitAll split;
        } peers[] = {{"clipper", slicebench::ClipperSplitAll},
                     {"boost", slicebench::BoostSplitAll},
                     {"boost-no-rescale", slicebench::BoostNoRescaleSplitAll}};
        for (const auto& p : peers)
            benchmark::RegisterBenchmark((base + "/" + p.name).c_str(), Peer, outline, p.split)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
