// A laser segment that cuts nothing, among 100 to 5000 live pieces: what every bounce of a bullet
// pays when it passes between pieces. LinearCutAll is the game's call; the scan beside it is the
// way cuts found their candidates before, building every piece's world outline for its box test.
// The burst rows move every piece each frame, as a fresh shatter does, so a query also pays for
// the boxes it has to work out again; the move-only row is the same frame without the query.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/slicing/SegmentBounds.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"

namespace {

namespace slicing = engine::slicing;

// Pieces as cuts leave them: small six-sided outlines, turned and scattered over the lower field
// under one level root, each with its own body.
struct Field {
    engine::Engine engine;

    std::vector<engine::Transform*> moving;

    explicit Field(int pieces) {
        engine::SetConsoleLogLevel(spdlog::level::off);
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> x(-6.5f, 6.5f), y(-12, 4), turn(0, 360), size(0.2f, 0.6f);
        engine::GameObject& root = engine::GameObject::Create("target");
        for (int i = 0; i < pieces; ++i) {
            engine::GameObject& o = engine::GameObject::Create("piece", &root.transform());
            o.transform().SetLocalPosition({x(rng), y(rng), 0});
            o.transform().SetLocalRotation(turn(rng));
            const float r = size(rng);
            std::vector<engine::Vec2> outline;
            for (int k = 0; k < 6; ++k) outline.push_back(engine::Vec2{r, 0}.Rotated(60.0f * float(k)));
            o.AddComponent<engine::Rigidbody2D>();
            o.AddComponent<engine::PolygonCollider2D>().paths = {outline};
            o.AddComponent<slicing::Slicer2D>().IsPieces = true;
            moving.push_back(&o.transform());
        }
        engine.Frame();  // every piece started and anchored, as in play
    }
};

// Bounces above the pieces: the bullet flies from wall to wall and cuts nothing.
const engine::Vec2 kFrom{-6.8f, 6}, kTo{6.8f, 7.5f};

void BM_MissCut(benchmark::State& state) {
    Field field(int(state.range(0)));
    std::size_t results = 0;
    for (auto _ : state)
        results += slicing::Slicing::LinearCutAll(kFrom, kTo, slicing::kAllSliceLayers).size();
    if (results) state.SkipWithError("the segment cut something");
}
BENCHMARK(BM_MissCut)->ArgName("pieces")->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Every piece drifts sideways 0.2 a frame (about 12 units a second), turning back every 16 frames
// so the field stays below the segment: each move leaves the piece's last box.
void MoveAll(Field& field, int frame) {
    const float step = (frame / 16) % 2 ? -0.2f : 0.2f;
    for (engine::Transform* t : field.moving) {
        const engine::Vec3 p = t->localPosition();
        t->SetLocalPosition({p.x + step, p.y, p.z});
        t->SetLocalRotation(t->localRotation() + 3);
    }
}

void BM_MissCutBurst(benchmark::State& state) {
    Field field(int(state.range(0)));
    std::size_t results = 0;
    int frame = 0;
    for (auto _ : state) {
        MoveAll(field, frame++);
        results += slicing::Slicing::LinearCutAll(kFrom, kTo, slicing::kAllSliceLayers).size();
    }
    if (results) state.SkipWithError("the segment cut something");
}
BENCHMARK(BM_MissCutBurst)->ArgName("pieces")->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_BurstMovesOnly(benchmark::State& state) {
    Field field(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) MoveAll(field, frame++);
}
BENCHMARK(BM_BurstMovesOnly)
    ->ArgName("pieces")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// Kept out of line so an instruction count (callgrind --toggle-collect) can single it out.
[[gnu::noinline]] std::size_t OutlineScan(engine::Vec2 a, engine::Vec2 b) {
    std::size_t reached = 0;
    for (slicing::Slicer2D* s : slicing::Slicer2D::All()) {
        if (!s->IsCuttable()) continue;
        const auto outline = s->WorldOutline();
        if (!outline.empty() && slicing::SegmentOverlapsBounds(a, b, outline)) ++reached;
    }
    return reached;
}

void BM_MissCutOutlineScan(benchmark::State& state) {
    Field field(int(state.range(0)));
    std::size_t reached = 0;
    for (auto _ : state) reached += OutlineScan(kFrom, kTo);
    if (reached) state.SkipWithError("the segment reached a piece");
}
BENCHMARK(BM_MissCutOutlineScan)
    ->ArgName("pieces")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
