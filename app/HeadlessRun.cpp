#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "AppOptions.hpp"
#include "Report.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Screen.hpp"
#include "game/GameSetup.hpp"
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

int PrintJson(const nlohmann::json& report, int code) {
    std::printf("%s\n", report.dump().c_str());
    return code;
}

// Time left after the last tap for the bullets to finish and the pieces to fall out.
constexpr float kSettleSeconds = 4.0f;

// Plays a level with taps at the given seconds (in a fresh engine), then says how it went.
AttemptReport PlayLevel(const AppOptions& options, int level, const std::vector<float>& tapTimes) {
    const std::unique_ptr<engine::EngineHost> host = OpenHeadless(options);
    engine::Engine& e = host->engine();

    AttemptReport report;
    report.level = level;
    report.outcome = "error";
    const game::GameStartResult start = game::GameStart::Open(level);
    if (!start.ok) {
        report.error = start.error;
        return report;
    }
    e.Frame();
    if (const std::string error = game::GameStart::LevelError(); !error.empty()) {
        report.error = error;
        return report;
    }

    std::vector<float> taps = tapTimes;
    std::sort(taps.begin(), taps.end());
    const float dt = e.config().fixedFrameTime;
    const float last = taps.empty() ? 0.0f : taps.back();
    // Taps and frames are bounded on the command line, so this stays well inside an int.
    const long long frames =
        std::max<long long>(options.frames, static_cast<long long>(std::ceil((last + kSettleSeconds) / dt)));
    std::size_t next = 0;
    const float cx = static_cast<float>(engine::Screen::width()) / 2;
    const float cy = static_cast<float>(engine::Screen::height()) / 2;
    for (long long f = 1; f < frames; ++f) {
        const double now = e.clock().time;
        while (next < taps.size() && taps[next] <= now) {
            game::GameStart::Tap(cx, cy);
            ++next;
        }
        e.Frame();
    }

    const game::LaserManager* lm = game::LaserManager::instance;
    const game::LevelConfig* cfg = game::LevelConfig::instance;
    report.level = lm ? lm->level : level;
    report.percent = lm ? lm->GetPercent() : 0;
    report.percentNeeded = cfg ? cfg->complitePercent : 0;
    report.bulletsLeft = cfg ? cfg->BulletNum() : 0;
    report.points = lm ? lm->pointSum : 0;
    report.retries = lm ? lm->reTryTime : 0;
    report.piecesMade = lm ? lm->piecesMade : 0;
    report.frames = e.clock().frameCount;
    report.seconds = std::round(e.clock().time * 100) / 100;  // a frame is 1/60 s: hundredths say it
    if (lm && lm->IsPercentComplite())
        report.outcome = "cleared";
    else if (report.bulletsLeft <= 0)
        report.outcome = "out of bullets";
    else
        report.outcome = "not cleared";
    return report;
}

int ExitCode(const std::vector<AttemptReport>& attempts) {
    for (const auto& a : attempts)
        if (a.outcome == "error") return kExitFailure;
    return 0;
}

}  // namespace

engine::HostOptions HeadlessHostOptions(const AppOptions& options) {
    engine::HostOptions host;
    host.config.seed = options.seed;
    host.config.waitForSceneLoads = true;
    host.audio.driver = "dummy";  // silent, same timing
    // The silent device's thread sleeps a buffer's time a turn, and closing waits for it: small
    // buffers end the process without waiting for ~25 ms of audio nobody hears.
    host.audio.bufferFrames = 64;
    return host;
}

std::unique_ptr<engine::EngineHost> OpenHeadless(const AppOptions& options) {
    std::string error;
    auto host = game::OpenGame(HeadlessHostOptions(options), error);
    // Only a window can fail to open.
    if (!host) {
        std::fprintf(stderr, "shardfall: %s\n", error.c_str());
        std::abort();
    }
    return host;
}

// A short game with no window: the start scene, a fixed frame time, then a one-line JSON report on
// stdout (log lines go to stderr). With --level or --taps it plays that level instead.
int RunHeadless(const AppOptions& options) {
    if (options.level > 0 || options.tapsGiven) {
        const std::vector<AttemptReport> attempts{PlayLevel(options, options.level, options.taps)};
        PrintAttempts(attempts, ChooseReportStyle(options.json));
        return ExitCode(attempts);
    }

    const std::unique_ptr<engine::EngineHost> host = OpenHeadless(options);
    engine::Engine& e = host->engine();
    nlohmann::json report;
    report["scene"] = options.scene;
    if (!game::GameStart::OpenScene(options.scene)) {
        report["error"] = "the scene could not be loaded";
        return PrintJson(report, kExitFailure);
    }
    e.Run(options.frames);

    report["scene"] = e.activeScene().name();
    report["frames"] = e.clock().frameCount;
    report["objects"] = CountObjects(e.activeScene()) + CountObjects(e.persistentScene());
    return PrintJson(report, 0);
}
