// One game frame during a 20-shot energy burst on the busiest level, after a few taps have already
// cut its targets: logic and physics with no drawing, and the same with the GLES renderer drawing
// into an offscreen window. Reported as the mean and 99th percentile of the burst's frames, each as
// a share of the 16.6 ms frame budget, with the peak number of live pieces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "support/Offscreen.hpp"
#include "support/ScratchDataDir.hpp"

namespace {

constexpr int kBusiestLevel = 3;  // two cannons on paths, two targets
constexpr double kBudgetMs = 1000.0 / 60.0;

int LivePieces() {
    int n = 0;
    for (auto* s : engine::slicing::Slicer2D::All())
        if (s && s->IsPieces) ++n;
    return n;
}

// Drawn through `window`'s GLES device when given, else headless.
void RunBurst(benchmark::State& state, engine::Window* window) {
    const bench::ScratchDataDir scratch;

    std::vector<double> frameMs;
    int peakPieces = 0;
    // The benchmark's time is the burst's 120 frames; the level set-up before it is not timed.
    for (auto _ : state) {
        double burstMs = 0;
        {
            engine::Engine e;
            if (window) {
                engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
                e.AddSystem<engine::InputSystem>();
                e.AddSystem<engine::RenderSystem>(window->CreateDevice());
            }
            game::GameStart::Open(kBusiestLevel);
            e.Run(10);
            for (int tap = 0; tap < 4; ++tap) {
                game::GameStart::Tap(360, 640);
                e.Run(20);
            }
            game::LaserManager::instance->EnergyShooting();
            // The burst: about 0.5 s to the first volley, ten volleys 0.1 s apart, then the last
            // bullets leave the field.
            for (int f = 0; f < 120; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                e.Frame();
                const auto t1 = std::chrono::steady_clock::now();
                frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                burstMs += frameMs.back();
                peakPieces = std::max(peakPieces, LivePieces());
            }
            if (window) engine::RenderSystem::Get().SetDevice(nullptr);
        }
        state.SetIterationTime(burstMs / 1000.0);
    }

    std::sort(frameMs.begin(), frameMs.end());
    const double mean =
        std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["mean_budget_%"] = 100.0 * mean / kBudgetMs;
    state.counters["p99_budget_%"] = 100.0 * p99 / kBudgetMs;
    state.counters["peak_pieces"] = peakPieces;
}

void BM_BurstFrame(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    RunBurst(state, nullptr);
}
BENCHMARK(BM_BurstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BurstFrameGlesOffscreen(benchmark::State& state) {
    auto window = OpenOffscreenOrSkip(state);
    if (window) RunBurst(state, window.get());
}
BENCHMARK(BM_BurstFrameGlesOffscreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
