#pragma once
// Plays one level headless from its first frame with taps at given seconds, at the fixed frame
// time and seed, so the same schedule always gives the same game. Shared by the solver and the
// test that replays the stored solutions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Screen.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Resources.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"

namespace levelplay {

constexpr std::uint32_t kSeed = 12345;
// Time the pieces get after the last tap to fall out.
constexpr float kSettleSeconds = 3.5f;

struct PlayResult {
    bool ok = false;  // the level started
    std::string error;
    bool cleared = false;
    int percent = 0;
    int bulletsUsed = 0;
    int bulletsGiven = 0;
    float clearedAt = -1;  // seconds, when cleared
    int frames = 0;
};

// With stopWhenCleared the run ends at the first frame the level counts as cleared.
inline PlayResult Play(int level, std::vector<float> taps, bool stopWhenCleared = true) {
    PlayResult out;
    engine::EngineConfig config;
    config.seed = kSeed;
    engine::Engine e(config);
    engine::InstallSceneLoader();
    const game::GameStartResult start = game::GameStart::Open(level);
    if (!start.ok) {
        out.error = start.error;
        return out;
    }
    e.Frame();
    if (std::string error = game::GameStart::LevelError(); !error.empty()) {
        out.error = error;
        return out;
    }
    out.ok = true;
    std::sort(taps.begin(), taps.end());
    const float dt = e.config().fixedFrameTime;
    const float last = taps.empty() ? 0.0f : taps.back();
    const int frames = static_cast<int>(std::ceil((last + kSettleSeconds) / dt));
    const float cx = static_cast<float>(engine::Screen::width()) / 2;
    const float cy = static_cast<float>(engine::Screen::height()) / 2;
    const game::LevelConfig* cfg = game::LevelConfig::instance;
    out.bulletsGiven = cfg ? cfg->BulletNum() : 0;
    const int startLevel = game::LaserManager::instance ? game::LaserManager::instance->level : level;
    int bulletsLeft = out.bulletsGiven;
    std::size_t next = 0;
    for (int f = 1; f < frames; ++f) {
        const double now = e.clock().time;
        while (next < taps.size() && taps[next] <= now) {
            game::GameStart::Tap(cx, cy);
            ++next;
        }
        e.Frame();
        const game::LaserManager* lm = game::LaserManager::instance;
        // A game that has moved on to the next level was cleared, whatever its flow shows between.
        const bool movedOn = lm && lm->level != startLevel;
        if (!movedOn) {
            if (const game::LevelConfig* live = game::LevelConfig::instance) bulletsLeft = live->BulletNum();
            if (lm) out.percent = lm->GetPercent();
        }
        if (lm && (movedOn || lm->IsPercentComplite())) {
            if (!out.cleared) out.clearedAt = static_cast<float>(e.clock().time);
            out.cleared = true;
            if (stopWhenCleared) break;
        }
    }
    out.bulletsUsed = out.bulletsGiven - bulletsLeft;
    out.frames = static_cast<int>(e.clock().frameCount);
    return out;
}

// FNV-1a of a file's bytes as 16 hex digits; "" when it cannot be read.
inline std::string FileHash(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream ss;
    ss << in.rdbuf();
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : ss.str()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The level template's file under the resource root ("Level/Level4" -> .../Level/Level4.prefab.json).
inline std::string TemplateFile(const std::string& templatePath) {
    return (engine::Resources::Root() / (templatePath + ".prefab.json")).string();
}

}  // namespace levelplay
