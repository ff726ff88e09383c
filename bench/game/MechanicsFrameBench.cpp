// Game frames (logic and physics, no drawing) around the moments the level mechanics cost most:
// one shot setting off a row of four bombs (level 23: 28 point shatters and four pushes in one
// frame), and a rope cut (level 16). Each run plays the level from its start with the stored tap
// and times every frame from the tap until the pieces have fallen; reported as the mean and the
// worst frame, each as a share of the 16.6 ms budget, with the peak of live pieces.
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
#include "engine/slicing/Slicer2D.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "support/ScratchDataDir.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

int LivePieces() {
    int n = 0;
    for (auto* s : engine::slicing::Slicer2D::All())
        if (s && s->IsPieces) ++n;
    return n;
}

void PlayAndTime(benchmark::State& state, int level, float tapAt) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    const bench::ScratchDataDir scratch;

    std::vector<double> frameMs;
    int peakPieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine e;
            game::GameStart::Open(level);
            e.Run(static_cast<int>(tapAt * 60));
            game::GameStart::Tap(360, 640);
            for (int f = 0; f < 90; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                e.Frame();
                const auto t1 = std::chrono::steady_clock::now();
                frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                peakPieces = std::max(peakPieces, LivePieces());
            }
        }
        state.ResumeTiming();
    }

    const double mean =
        std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    const double worst = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = worst;
    state.counters["mean_budget_%"] = 100.0 * mean / kBudgetMs;
    state.counters["worst_budget_%"] = 100.0 * worst / kBudgetMs;
    state.counters["peak_pieces"] = peakPieces;
}

void BM_BombChainFrames(benchmark::State& state) {
    PlayAndTime(state, 23, 0.3f);
}
void BM_RopeCutFrames(benchmark::State& state) {
    PlayAndTime(state, 16, 2.4f);
}
BENCHMARK(BM_BombChainFrames)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RopeCutFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
