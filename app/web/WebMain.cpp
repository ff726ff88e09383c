// The game in a browser tab: the browser drives the frames (requestAnimationFrame), the canvas
// fills the page at the device's pixel ratio, touch and mouse both play, and the saved settings
// live on IndexedDB (loaded before the game starts, written back after every change).
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/host/EngineHost.hpp"
#include "engine/render/FramePacer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameSetup.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudButtons.hpp"

namespace {

constexpr const char* kDataDir = "/data";  // IndexedDB-backed, mounted by the page before main

struct WebGame {
    std::unique_ptr<engine::EngineHost> host;
    engine::FramePacer pacer;
    int cssWidth = 0, cssHeight = 0;
    double pixelRatio = 0;
    // > 0: a still for comparisons — that many frames of the fixed frame time, then no more play.
    int frameLimit = 0;
};

WebGame* g_game = nullptr;

// Keeps the canvas backing store at the page's size times the pixel ratio.
void FitCanvas(WebGame& game) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, int(std::lround(cssW))), h = std::max(1, int(std::lround(cssH)));
    if (w == game.cssWidth && h == game.cssHeight && ratio == game.pixelRatio) return;
    game.cssWidth = w;
    game.cssHeight = h;
    game.pixelRatio = ratio;
    emscripten_set_canvas_element_size("#canvas", int(std::lround(w * ratio)), int(std::lround(h * ratio)));
}

void Frame() {
    WebGame& game = *g_game;
    game.host->window()->PollEvents();
    FitCanvas(game);
    const engine::Viewport area = game.host->window()->gameArea();
    engine::Screen::SetSize(area.width, area.height);
    engine::Engine& e = game.host->engine();
    if (game.frameLimit > 0) {
        if (e.clock().frameCount < game.frameLimit) e.Frame();
    } else {
        e.Frame(game.pacer.Tick(emscripten_get_now() / 1000.0));
    }
    // Saves changed this frame go to IndexedDB now, so a tab closed right after keeps them.
    EM_ASM(if (Module.shardfallFlushSaves) Module.shardfallFlushSaves(););
}

// A hidden tab stops the game; the first frame back does not count the time away.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_game || !g_game->host) return EM_FALSE;
    g_game->host->audio().SetPaused(event->hidden);
    if (event->hidden) {
        emscripten_pause_main_loop();
        g_game->pacer.Pause();
    } else {
        emscripten_resume_main_loop();
    }
    return EM_TRUE;
}

}  // namespace

// Called by the page once the saved settings were read back from IndexedDB. `level` 0 plays the
// saved level; `seed` 0 seeds from the clock; `frames` > 0 makes a still (see WebGame).
extern "C" EMSCRIPTEN_KEEPALIVE void ShardfallStart(int level, int seed, int frames) {
    engine::Resources::SetRoot("/assets");
    engine::KeyValueStore::SetDataDir(kDataDir);
    engine::HostOptions options;
    options.config.seed =
        seed != 0 ? static_cast<std::uint32_t>(seed) : static_cast<std::uint32_t>(emscripten_get_now());
    options.window = true;
    // Web audio: the page resumes it on the first tap, as browsers require.
    g_game = new WebGame();
    g_game->frameLimit = std::max(0, frames);
    std::string error;
    g_game->host = game::OpenGame(options, error);
    if (!g_game->host) {
        engine::log::Error("web: {}", error);
        return;
    }
    FitCanvas(*g_game);
    // A chosen level opens the game screen at once; otherwise the splash leads to the saved level.
    if (level > 0)
        game::GameStart::Open(level);
    else
        game::GameStart::OpenScene(game::GameStart::kSplashScene);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(Frame, 0, false);
}

// The state of play as JSON, for the page's smoke test and for people poking at the console.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ShardfallStatus() {
    static std::string text;
    const game::LaserManager* lm = game::LaserManager::instance;
    const game::LevelConfig* cfg = game::LevelConfig::instance;
    nlohmann::json status;
    status["running"] = g_game != nullptr && g_game->host != nullptr;
    status["level"] = lm ? lm->level : 0;
    status["percent"] = lm ? lm->GetPercent() : 0;
    status["piecesMade"] = lm ? lm->piecesMade : 0;
    status["bulletsLeft"] = cfg ? cfg->BulletNum() : 0;
    status["levelError"] = g_game ? game::GameStart::LevelError() : "";
    status["frames"] = g_game && g_game->host ? g_game->host->engine().clock().frameCount : 0;
    status["cleared"] = lm && lm->IsPercentComplite();
    // Where a finger would press the next button, in the page's CSS pixels (when it is up).
    const game::hud::HudButtons buttons = game::hud::HudButtons::Find();
    if (g_game && g_game->host && game::hud::HudButtons::IsUp(buttons.next)) {
        if (const auto at = game::hud::HudButtons::ScreenPoint(*buttons.next)) {
            const engine::Viewport area = g_game->host->window()->gameArea();
            const double ratio = g_game->pixelRatio > 0 ? g_game->pixelRatio : 1.0;
            status["next"] = {(area.x + at->x) / ratio, (area.y + area.height - at->y) / ratio};
        }
    }
    text = status.dump();
    return text.c_str();
}

int main() {
    // The page mounts IndexedDB on /data, reads it back, then calls ShardfallStart.
    EM_ASM(Module.shardfallBoot(););
    return 0;
}
