// The linear split of four shapes by 1000 seeded lines, ours beside Clipper and Boost.Geometry,
// each at its fastest. The lines that cut and the lines that miss are timed apart: a miss costs
// us next to nothing and would flatter the figure. Every iteration times all three on the same
// lines one after another, so a loaded machine slows them alike; the row's time is ours and
// `best_peer_over_ours` says how many times faster ours is than the faster peer. Before timing,
// every line's pieces are checked to agree in number and area.
//
// Instruction counts of the same run (only the timed calls are collected):
//   valgrind --tool=callgrind --toggle-collect='*TimeSplit*' build/release/bench/shardfall_bench
//     --benchmark_filter='LinearSplit/star-64/cuts' --benchmark_min_time=0.01   (one command line)
//   callgrind_annotate --inclusive=yes callgrind.out.* | grep SplitAll
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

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
        for (const Polygon& p : pieces) total += double(p.size());
        if (out) out->push_back(std::move(pieces));
    }
    return total;
}

struct Contestant {
    const char* name;
    SplitAll split;
};
const Contestant kOurs = {"ours", OursSplitAll};
const Contestant kPeers[] = {{"clipper", slicebench::ClipperSplitAll}, {"boost", slicebench::BoostSplitAll}};

// The areas of what a cut leaves once slivers are gone, smallest first: none at all when fewer
// than two pieces remain, as our split reports it.
std::vector<float> KeptAreas(const std::vector<Polygon>& pieces) {
    std::vector<float> areas;
    for (const Polygon& p : pieces) {
        const Polygon c = engine::slicing::CleanPiece(p);
        if (!c.empty()) areas.push_back(geo::Area(c));
    }
    if (areas.size() < 2) areas.clear();
    std::sort(areas.begin(), areas.end());
    return areas;
}

// Lines on which the peer's pieces differ from ours in number or in any piece's area.
int Mismatches(const Polygon& outline, const std::vector<Line>& lines, SplitAll peer) {
    PiecesPerLine ours, theirs;
    OursSplitAll(outline, lines, &ours);
    peer(outline, lines, &theirs);
    const float tolerance = 1e-4f * geo::Area(outline);
    int bad = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto a = KeptAreas(ours[i]), b = KeptAreas(theirs[i]);
        bool same = a.size() == b.size();
        for (size_t k = 0; same && k < a.size(); ++k) same = std::fabs(a[k] - b[k]) <= tolerance;
        bad += !same;
    }
    return bad;
}

// Kept out of line so that callgrind can collect the timed calls alone.
[[gnu::noinline]] double TimeSplit(SplitAll split, const Polygon& outline, const std::vector<Line>& lines) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(split(outline, lines, nullptr));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Split(benchmark::State& state, const Polygon& outline, const std::vector<Line>& lines) {
    int bad = 0;
    for (const Contestant& peer : kPeers) bad += Mismatches(outline, lines, peer.split);
    state.counters["mismatched_lines"] = bad;
    if (bad > 0) {
        state.SkipWithError("pieces differ from ours");
        return;
    }
    double ours = 0, peers[std::size(kPeers)] = {};
    for (auto _ : state) {
        const double t = TimeSplit(kOurs.split, outline, lines);
        state.SetIterationTime(t);
        ours += t;
        for (size_t p = 0; p < std::size(kPeers); ++p) peers[p] += TimeSplit(kPeers[p].split, outline, lines);
    }
    // Microseconds per line, and the ratio to the faster peer.
    const double perLine = 1e6 / (double(state.iterations()) * double(lines.size()));
    state.counters["lines"] = double(lines.size());
    state.counters["ours_us"] = ours * perLine;
    for (size_t p = 0; p < std::size(kPeers); ++p)
        state.counters[std::string(kPeers[p].name) + "_us"] = peers[p] * perLine;
    state.counters["best_peer_over_ours"] = *std::min_element(std::begin(peers), std::end(peers)) / ours;
    state.SetItemsProcessed(state.iterations() * std::int64_t(lines.size()));
}

const bool kRegistered = [] {
    for (const slicebench::Shape& shape : slicebench::Shapes()) {
        // Our split decides what a cut is; the check before timing holds the peers to the same.
        std::vector<Line> cuts, misses;
        for (const Line& line : slicebench::Lines(shape.outline, kLines, kSeed))
            (engine::slicing::LinearSplit(shape.outline, line.a, line.b).empty() ? misses : cuts)
                .push_back(line);
        for (const auto& [name, lines] : {std::pair{"/cuts", cuts}, std::pair{"/misses", misses}})
            if (!lines.empty())  // every line through the comb's box cuts it
                benchmark::RegisterBenchmark(("LinearSplit/" + shape.name + name).c_str(), Split,
                                             shape.outline, lines)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
