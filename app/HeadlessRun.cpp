#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

#include "AppOptions.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/resources/JsonSceneLoader.hpp"

namespace {

std::size_t CountObjects(const engine::GameObject& o) {
    std::size_t n = 1;
    for (const auto& ch : o.children()) n += CountObjects(*ch);
    return n;
}

std::size_t CountObjects(const engine::Scene& s) {
    std::size_t n = 0;
    for (const auto& r : s.roots()) n += CountObjects(*r);
    return n;
}

}  // namespace

// A short game with no window: the start scene, a fixed frame time, then a one-line JSON report on
// stdout (log lines go to stderr). Each addition to the run adds its own fields to the report.
int RunHeadless(const AppOptions& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    engine::Engine e(config);
    engine::InstallSceneLoader();

    nlohmann::json report;
    report["scene"] = options.scene;
    if (!engine::SceneManager::LoadScene(options.scene)) {
        report["error"] = "the scene could not be loaded";
        std::printf("%s\n", report.dump().c_str());
        return 1;
    }
    e.Run(options.frames);

    report["scene"] = e.activeScene().name();
    report["frames"] = e.clock().frameCount;
    report["objects"] = CountObjects(e.activeScene()) + CountObjects(e.persistentScene());
    std::printf("%s\n", report.dump().c_str());
    return 0;
}
