// Committed writes per second of the key-value store (wall clock): each write is synced before it
// returns, so this is bound by the disk's flush time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

namespace {

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "shardfall-storebench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "prefs.sqlite"; }

  private:
    std::filesystem::path path_;
};

void BM_StoreSetInt(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    BenchDir dir;
    auto store = engine::KeyValueStore::Open(dir.file());
    std::int32_t n = 0;
    for (auto _ : state) store->SetInt("level", ++n);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// New keys each time: the table grows while writing.
void BM_StoreSetStringNewKeys(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    BenchDir dir;
    auto store = engine::KeyValueStore::Open(dir.file());
    int n = 0;
    for (auto _ : state) store->SetString("key" + std::to_string(++n), "a saved text value");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetStringNewKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads, for comparison: no sync, a cached statement and one index lookup.
void BM_StoreGetInt(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    BenchDir dir;
    auto store = engine::KeyValueStore::Open(dir.file());
    for (int i = 0; i < 1000; ++i) store->SetInt("key" + std::to_string(i), i);
    std::int64_t sum = 0;
    for (auto _ : state) sum += store->GetInt("key500");
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

}  // namespace
