#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "AppOptions.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/FramePacer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "game/GameSetup.hpp"
#include "game/GameStart.hpp"

namespace {

double Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The game with a window, or null after saying why on stderr.
std::unique_ptr<engine::EngineHost> OpenWithWindow(const engine::HostOptions& options) {
    std::string error;
    auto host = game::OpenGame(options, error);
    if (!host) std::fprintf(stderr, "%s\n", error.c_str());
    return host;
}

}  // namespace

// The game in a resizable portrait window: real frame time (capped), paused while the window has
// no focus.
int RunWindowed(const AppOptions& options) {
    engine::HostOptions hostOptions;
    // Each session draws its own colours and sparks; headless runs keep their fixed seed.
    hostOptions.config.seed =
        options.seedGiven
            ? options.seed
            : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    hostOptions.window = true;
    const auto host = OpenWithWindow(hostOptions);
    if (!host) return 1;
    engine::Engine& e = host->engine();
    engine::Window& window = *host->window();
    if (options.level > 0 || options.scene == game::GameStart::kGameScene) {
        game::GameStart::Open(options.level);  // a failure is logged and shown in the window
    } else if (!game::GameStart::OpenScene(options.scene)) {
        std::fprintf(stderr, "the scene %s could not be loaded\n", options.scene.c_str());
        return 1;
    }
    engine::FramePacer pacer;
    while (window.PollEvents()) {
        host->audio().SetPaused(!window.focused());
        if (!window.focused()) {
            pacer.Pause();
            window.WaitEvent();
            continue;
        }
        const double start = Now();
        const engine::Viewport area = window.gameArea();
        engine::Screen::SetSize(area.width, area.height);
        e.Frame(pacer.Tick(start));
        // Swap waits for the display when it can; this covers drivers that do not.
        if (double wait = pacer.Remaining(start, Now()); wait > 0.002) SDL_Delay(Uint32(wait * 1000));
    }
    return 0;
}

// Renders the start scene with no display (SDL's offscreen driver) after --frames frames of
// headless play, and writes the frame as a PNG of the screen (--screen, the 720x1280 design screen
// by default).
int RunScreenshot(const AppOptions& options) {
    engine::HostOptions hostOptions = HeadlessHostOptions(options);
    hostOptions.window = true;
    hostOptions.windowOptions.offscreen = true;
    hostOptions.windowOptions.width = options.screenWidth;
    hostOptions.windowOptions.height = options.screenHeight;
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    const auto host = OpenWithWindow(hostOptions);
    if (!host) return 1;
    engine::Engine& e = host->engine();
    if (options.level > 0 && !game::GameStart::Open(options.level).ok) {
        std::fprintf(stderr, "level %d could not be opened\n", options.level);
        return 1;
    }
    if (options.level <= 0 && !game::GameStart::OpenScene(options.scene)) {
        std::fprintf(stderr, "the scene %s could not be loaded\n", options.scene.c_str());
        return 1;
    }
    e.Run(std::max(1, options.frames));
    if (const std::string error = options.level > 0 ? game::GameStart::LevelError() : ""; !error.empty()) {
        std::fprintf(stderr, "level %d: %s\n", options.level, error.c_str());
        return 1;
    }
    if (!host->render()->SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", options.screenshot.c_str(), engine::Screen::width(),
                engine::Screen::height());
    return 0;
}
