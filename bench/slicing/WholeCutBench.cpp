// One whole cut of a 64-point outline. The geometric half alone: split, clean-up, a textured
// mesh and the convex fixtures of every piece. The whole: the same through the scene, with the
// piece objects, their components, Box2D bodies and fixtures.
#include <benchmark/benchmark.h>

#include "SliceShapes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/slicing/LinearSplit.hpp"
#include "engine/slicing/PieceMesh.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"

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

void BM_WholeCut(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::Engine e;
    const Polygon outline = Outline(state.range(0) != 0);
    std::vector<slicebench::Line> lines;
    for (const auto& line : slicebench::Lines(outline, 4000, 7))
        if (slicing::LinearSplit(outline, line.a, line.b).size() >= 2) lines.push_back(line);
    auto target = [&] {
        engine::GameObject& o = engine::GameObject::Create("Target");
        o.AddComponent<engine::Rigidbody2D>();
        o.AddComponent<engine::PolygonCollider2D>().paths = {outline};
        o.AddComponent<engine::MeshFilter>();
        o.AddComponent<engine::MeshRenderer>();
        o.AddComponent<slicing::Slicer2D>();
        engine::Physics2D::OverlapPoint({1000, 1000});  // its own body exists before the cut
    };
    target();
    size_t next = 0, pieces = 0, fixtures = 0;
    for (auto _ : state) {
        const auto& line = lines[next++ % lines.size()];
        const auto results = slicing::Slicing::LinearCutAll(line.a, line.b, slicing::kAllSliceLayers);
        // A query brings the physics up to date: bodies and fixtures of the new pieces.
        engine::Physics2D::OverlapPoint({1000, 1000});
        state.PauseTiming();
        for (const auto& r : results)
            for (const auto& p : r.pieces) {
                ++pieces;
                fixtures += size_t(p->GetComponent<engine::PolygonCollider2D>()->shapeCount());
                engine::Destroy(&p->gameObject());
            }
        if (results.empty()) state.SkipWithError("a cutting line did not cut");
        e.Frame();
        target();
        state.ResumeTiming();
    }
    state.counters["pieces_per_cut"] = benchmark::Counter(double(pieces) / double(state.iterations()));
    state.counters["fixtures_per_cut"] = benchmark::Counter(double(fixtures) / double(state.iterations()));
}
BENCHMARK(BM_WholeCut)->ArgName("spiky")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
