#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "AppOptions.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Screen.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"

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

int PrintReport(const nlohmann::json& report, int code) {
    std::printf("%s\n", report.dump().c_str());
    return code;
}

// Time left after the last tap for the bullets to finish and the pieces to fall out.
constexpr float kSettleSeconds = 4.0f;

// Plays a level with taps at the given seconds, then reports how it went.
int RunLevel(engine::Engine& e, const AppOptions& options) {
    nlohmann::json report;
    report["level"] = options.level;
    const game::GameStartResult start = game::GameStart::Open(options.level);
    if (!start.ok) {
        report["error"] = start.error;
        return PrintReport(report, 1);
    }
    e.Frame();
    if (const std::string error = game::GameStart::LevelError(); !error.empty()) {
        report["error"] = error;
        return PrintReport(report, 1);
    }

    std::vector<float> taps = options.taps;
    std::sort(taps.begin(), taps.end());
    const float dt = e.config().fixedFrameTime;
    const float last = taps.empty() ? 0.0f : taps.back();
    const int frames = std::max(options.frames, static_cast<int>(std::ceil((last + kSettleSeconds) / dt)));
    std::size_t next = 0;
    const float cx = static_cast<float>(engine::Screen::width()) / 2;
    const float cy = static_cast<float>(engine::Screen::height()) / 2;
    for (int f = 1; f < frames; ++f) {
        const double now = e.clock().time;
        while (next < taps.size() && taps[next] <= now) {
            game::GameStart::Tap(cx, cy);
            ++next;
        }
        e.Frame();
    }

    const game::LaserManager* lm = game::LaserManager::instance;
    const game::LevelConfig* cfg = game::LevelConfig::instance;
    report["level"] = lm ? lm->level : options.level;
    report["cleared"] = lm && lm->IsPercentComplite();
    report["percent"] = lm ? lm->GetPercent() : 0;
    report["bulletsLeft"] = cfg ? cfg->BulletNum() : 0;
    report["points"] = lm ? lm->pointSum : 0;
    report["piecesMade"] = lm ? lm->piecesMade : 0;
    report["frames"] = e.clock().frameCount;
    return PrintReport(report, 0);
}

}  // namespace

// A short game with no window: the start scene, a fixed frame time, then a one-line JSON report on
// stdout (log lines go to stderr). With --level or --taps it plays that level instead.
int RunHeadless(const AppOptions& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    engine::Engine e(config);
    e.AddSystem<engine::AudioSystem>(engine::AudioOptions{.driver = "dummy"});  // silent, same timing
    engine::InstallSceneLoader();

    if (options.level > 0 || !options.taps.empty()) return RunLevel(e, options);

    nlohmann::json report;
    report["scene"] = options.scene;
    if (!engine::SceneManager::LoadScene(options.scene)) {
        report["error"] = "the scene could not be loaded";
        return PrintReport(report, 1);
    }
    e.Run(options.frames);

    report["scene"] = e.activeScene().name();
    report["frames"] = e.clock().frameCount;
    report["objects"] = CountObjects(e.activeScene()) + CountObjects(e.persistentScene());
    return PrintReport(report, 0);
}
