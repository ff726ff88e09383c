/*
 * Measures how fast a loaded template becomes live objects. WriteTemplate puts a JSON file in the
 * temp directory, the resource root is pointed there, and the template is loaded once before the
 * loop, so writing and loading it are not timed. Each pass then instantiates the same description
 * into one engine.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Scene.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"

namespace {

struct BenchSpinner : engine::Component {
    float speed = 0;
    engine::Ref<engine::GameObject> pivot;
};
// The type and field names here are the ones WriteTemplate spells out in its JSON, so a rename has
// to be made in both places.
SHARDFALL_COMPONENT(BenchSpinner) {
    type.Field("speed", &BenchSpinner::speed).Field("pivot", &BenchSpinner::pivot);
}

// A root with 7 groups of 6 children (50 objects), each with a field and a reference to set.
std::filesystem::path WriteTemplate() {
    auto dir = std::filesystem::temp_directory_path() / "shardfall_template_bench";
    std::filesystem::create_directories(dir);
    // Left open after the G so that the loop can add the group number: a child in group 3 gets the
    // pivot "G3", the name of its own parent.
    const std::string child =
        "{\"name\": \"C\", \"pos\": [1, 2], \"components\": "
        "[{\"type\": \"BenchSpinner\", \"speed\": 2, \"pivot\": \"G";
    std::string json =
        "{\"components\": [{\"type\": \"BenchSpinner\", \"speed\": 1, \"pivot\": \"\"}], "
        "\"children\": [";
    for (int g = 0; g < 7; ++g) {
        json += (g ? ", " : "") + std::string("{\"name\": \"G") + std::to_string(g) + "\", \"children\": [";
        for (int i = 0; i < 6; ++i) json += (i ? ", " : "") + child + std::to_string(g) + "\"}]}";
        json += "]}";
    }
    json += "]}";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the caller loads it.
    std::ofstream(dir / "Fifty.prefab.json") << json;
    return dir;
}

void BM_InstantiateFiftyObjectTemplate(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    const auto previous = engine::Resources::Root();
    engine::Resources::SetRoot(WriteTemplate());
    {
        engine::Engine e;
        const engine::TemplateDescription* d = engine::Templates::Load("Fifty");
        // 1 root + 7 groups + 42 children = 50. The loop limits in WriteTemplate and the factor in
        // the rate below have to agree with this number.
        if (!d || d->objectCount != 50) {
            state.SkipWithError("template did not load");
            return;
        }
        int made = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(&engine::Templates::Instantiate(*d));
            // Clears the scene after every 64 copies (3200 objects) so that it does not grow with
            // the iteration count. The destroying and the frame after it run with the clock
            // paused.
            if (++made % 64 == 0) {
                state.PauseTiming();
                for (auto& r : e.activeScene().roots()) engine::Destroy(r.get());
                e.Frame();
                state.ResumeTiming();
            }
        }
        state.counters["objects/s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 50, benchmark::Counter::kIsRate);
    }
    engine::Resources::SetRoot(previous);
}

}  // namespace

BENCHMARK(BM_InstantiateFiftyObjectTemplate);
