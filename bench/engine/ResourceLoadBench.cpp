// What confining resource reads costs at a level start: reading a level template through
// Resources::ReadFile (opened beneath the root in one step) beside the unconfined way it was read
// before (resolve the path, then open it by name), and the whole uncached template load around it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"

namespace {

void Quiet() {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::Resources::SetRoot(SHARDFALL_SOURCE_ASSETS);
}

void BM_ReadLevelConfined(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        std::string error;
        auto text = engine::Resources::ReadFile("Level/Level3", ".prefab.json", error);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadLevelConfined);

void BM_ReadLevelResolveThenOpen(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        auto file = engine::Resources::Resolve("Level/Level3", ".prefab.json");
        std::ifstream in(*file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadLevelResolveThenOpen);

void BM_LoadLevelTemplateUncached(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        engine::Templates::ClearCache();
        benchmark::DoNotOptimize(engine::Templates::Load("Level/Level3"));
    }
}
BENCHMARK(BM_LoadLevelTemplateUncached);

}  // namespace
