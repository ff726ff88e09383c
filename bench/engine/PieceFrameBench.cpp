// One game frame (logic, physics and the null renderer's collection) on the first level with 100,
// 1000 or 5000 live pieces. The pieces are real: a grid of small targets with the level target's
// components, each cut in two by the game's own cut (hooks, piece objects, bodies, fixtures). They
// drift together, slowly and with gravity off, so every body stays awake; only the two halves of
// each target touch. Two layouts:
// - packed (second argument 0): every piece inside the level's walls. At 5000 the pieces (about 0.07
//   units across, 0.12 apart) sit well inside Box2D's fat-box margin of each other, so the world
//   keeps about 21 contacts a piece that never touch, and as the pieces move in step their boxes all
//   outgrow their margins in the same step (about every 200 frames: the slow frames of the p99).
// - spread (1): pieces of the game's own size (targets 1 unit across, halves 0.5 by 1) 1.5 units
//   apart, beside the walls and inside the play field, where pieces stay alive.
// Reported: frame mean and 99th percentile in ms and as a share of the 16.6 ms budget, heap
// allocations per frame (a counting operator new), live pieces, physics steps per frame, Box2D's own
// split of its step per frame (step, collide, solve, continuous, broad phase; the rest of the frame
// is ours), the world's contacts and the renderer's draw calls at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "support/AllocationCount.hpp"
#include "support/ScratchDataDir.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// Where the targets sit: a rectangle the grid fills, or, with a fixed spacing, the grid's corner.
struct Layout {
    const char* name;
    float left, right, bottom, top;
    float spacing;  // 0: spread the grid over the rectangle
};
constexpr Layout kLayouts[] = {
    // Clear of the level's own target (y 1 to 3) and inside the walls (x within 3.3).
    {"packed", -3.1f, 3.1f, -6.2f, 0.2f, 0},
    // Right of the walls, above the field's floor (y -16.8) and inside x 100.
    {"spread", 20, 0, -15, 0, 1.5f},
};
// Above Box2D's sleep tolerance (0.01 units a second), so the bodies stay awake.
constexpr float kDrift = 0.03f;

int LivePieces() {
    int n = 0;
    for (auto* s : engine::slicing::Slicer2D::All())
        if (s && s->IsPieces) ++n;
    return n;
}

// A target as the level's own: dynamic body, polygon outline, cuttable, the game's area data and
// mesh, drawn with the level's texture.
void MakeTarget(engine::Transform* parent, engine::Vec2 at, float side) {
    engine::GameObject& o = engine::GameObject::Create("square", parent);
    o.transform().SetPosition(at);
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    body.SetVelocity({0, kDrift});
    const float h = side / 2;
    o.AddComponent<engine::PolygonCollider2D>().paths = {{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
    o.AddComponent<engine::slicing::Slicer2D>();
    o.AddComponent("PoligonObjAreaData");
    auto& look = o.AddComponent<engine::MeshRenderer>();
    look.texture = "Image/T/T_1";
    look.sortingOrder = 5;
    o.AddComponent("TargetMesh");
}

// Columns and rows of targets that give `pieces` pieces once each is cut in two.
void Grid(int pieces, int& columns, int& rows) {
    const int targets = pieces / 2;
    columns = 1;
    while ((columns + 1) * (columns + 1) <= targets) ++columns;
    while (targets % columns != 0) --columns;
    rows = targets / columns;
}

// The timed frame on its own, so a profiler can count it alone:
// valgrind --tool=callgrind --toggle-collect='*SteadyFrame*'.
[[gnu::noinline]] void SteadyFrame(engine::Engine& e) {
    e.Frame();
}

void BM_PieceFrame(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::err);
    const bench::ScratchDataDir scratch;
    {
        engine::Engine e;
        engine::RenderSystem::Get();  // the null back end still collects and sorts
        game::GameStart::Open(1);
        e.Run(10);
        engine::PhysicsSettings settings = engine::PhysicsWorld::Get().settings();
        settings.gravity = {0, 0};
        engine::PhysicsWorld::Get().SetSettings(settings);

        int columns = 0, rows = 0;
        Grid(static_cast<int>(state.range(0)), columns, rows);
        const Layout& layout = kLayouts[state.range(1)];
        state.SetLabel(layout.name);
        const float left = layout.left, bottom = layout.bottom;
        const float right = layout.spacing > 0 ? left + layout.spacing * float(columns) : layout.right;
        const float top = layout.spacing > 0 ? bottom + layout.spacing * float(rows) : layout.top;
        const float dx = (right - left) / float(columns), dy = (top - bottom) / float(rows);
        const float side = layout.spacing > 0 ? 1.0f : 0.6f * std::min(dx, dy);
        engine::GameObject* targetRoot = engine::GameObject::Find("target");
        engine::Transform* parent = targetRoot ? &targetRoot->transform() : nullptr;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                MakeTarget(parent, {left + dx * (float(c) + 0.5f), bottom + dy * (float(r) + 0.5f)}, side);
        e.Run(2);
        // One cut down each column: every target in it falls in two.
        for (int c = 0; c < columns; ++c) {
            const float x = left + dx * (float(c) + 0.5f);
            engine::slicing::Slicing::LinearCutAll({x, bottom - 1}, {x, top},
                                                   engine::slicing::kAllSliceLayers);
        }
        // The cut targets go, the pieces start and get their bodies, and the cut's sparks die out: what
        // follows is the steady frame.
        e.Run(180);

        std::vector<double> frameMs;
        frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
        const std::int64_t stepsBefore = physics.stepCount();
        // Box2D's own split of each step, summed over the run (one step a frame reads it whole).
        double box2dMs = 0, collideMs = 0, solveMs = 0, toiMs = 0, broadphaseMs = 0;
        const std::uint64_t allocsBefore = benchsupport::AllocationCount();
        for (auto _ : state) {
            const std::int64_t steps = physics.stepCount();
            const auto t0 = std::chrono::steady_clock::now();
            SteadyFrame(e);
            const auto t1 = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (physics.stepCount() == steps + 1) {
                const engine::PhysicsStepTimes f = physics.lastStepTimes();
                box2dMs += f.stepMs;
                collideMs += f.collideMs;
                solveMs += f.solveMs;
                toiMs += f.solveToiMs;
                broadphaseMs += f.broadphaseMs;
            }
        }
        const std::uint64_t allocs = benchsupport::AllocationCount() - allocsBefore;
        const double frames = static_cast<double>(frameMs.size());
        const engine::PhysicsCounts last = physics.counts();

        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        const double mean =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["mean_ms"] = mean;
        state.counters["p99_ms"] = p99;
        state.counters["mean_budget_%"] = 100.0 * mean / kBudgetMs;
        state.counters["p99_budget_%"] = 100.0 * p99 / kBudgetMs;
        state.counters["allocs_per_frame"] = double(allocs) / frames;
        state.counters["live_pieces"] = LivePieces();
        state.counters["steps_per_frame"] = double(physics.stepCount() - stepsBefore) / frames;
        state.counters["box2d_ms"] = box2dMs / frames;
        state.counters["collide_ms"] = collideMs / frames;
        state.counters["solve_ms"] = solveMs / frames;
        state.counters["toi_ms"] = toiMs / frames;
        state.counters["broadphase_ms"] = broadphaseMs / frames;
        state.counters["contacts"] = last.contacts;
        state.counters["touching"] = last.touchingContacts;
        state.counters["awake"] = last.awakeBodies;
        state.counters["draw_calls"] = engine::RenderSystem::Get().device().stats().drawCalls;
    }
}
BENCHMARK(BM_PieceFrame)->Args({100, 0})->Args({100, 1})->Iterations(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieceFrame)->Args({1000, 0})->Args({1000, 1})->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieceFrame)->Args({5000, 0})->Args({5000, 1})->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
