/*
 * Times one engine frame over 500 game objects with no components added, the baseline cost of the
 * frame loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

static void BM_EmptyFrame(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    for (int i = 0; i < 500; ++i) engine::GameObject::Create("o");
    for (auto _ : state) e.Frame();
}
BENCHMARK(BM_EmptyFrame);
