// The geometric half of one whole cut of a 64-point outline: split, clean-up, a textured mesh
// and the convex fixtures of every piece.
#include <benchmark/benchmark.h>

#include "SliceShapes.hpp"
#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/PieceMesh.hpp"

namespace {

using slicebench::Polygon;
namespace geo = engine::geometry;
namespace slicing = engine::slicing;

// A round 64-point target (the usual case) and the spiky star-64, whose cuts make many pieces.
Polygon Outline(bool spiky) {
    if (spiky)
        for (const slicebench::Shape& s : slicebench::Shapes())
            if (s.name == "star-64") return s.outline;
    Polygon round;
    for (int i = 0; i < 64; ++i) round.push_back(engine::Vec2{3, 0}.Rotated(360.0f * float(i) / 64));
    return round;
}

void BM_WholeCutGeometry(benchmark::State& state) {
    const Polygon outline = Outline(state.range(0) != 0);
    const slicing::UvMap uv = slicing::UvMap::FromRect(geo::BoundsOf(outline));
    // Only lines that do cut: a miss costs next to nothing and would flatter the figure.
    std::vector<slicebench::Line> lines;
    for (const auto& line : slicebench::Lines(outline, 4000, 7))
        if (slicing::LinearSplit(outline, line.a, line.b).size() >= 2) lines.push_back(line);
    size_t next = 0, fixtures = 0, pieces = 0;
    for (auto _ : state) {
        const auto& line = lines[next++ % lines.size()];
        for (const Polygon& piece : slicing::LinearSplit(outline, line.a, line.b)) {
            // Pieces sit on their centroid, as their bodies will.
            const engine::Vec2 c = geo::Centroid(piece);
            Polygon local = piece;
            for (engine::Vec2& v : local) v -= c;
            slicing::PieceMesh mesh = slicing::BuildPieceMesh(local, uv.Shifted(c));
            benchmark::DoNotOptimize(mesh);
            fixtures += geo::DecomposeConvex(local).size();
            ++pieces;
        }
    }
    state.counters["pieces_per_cut"] = benchmark::Counter(double(pieces) / double(state.iterations()));
    state.counters["fixtures_per_cut"] = benchmark::Counter(double(fixtures) / double(state.iterations()));
}
BENCHMARK(BM_WholeCutGeometry)->ArgName("spiky")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
