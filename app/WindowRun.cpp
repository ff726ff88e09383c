#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "AppOptions.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/FramePacer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "game/GameStart.hpp"

namespace {

double Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

std::unique_ptr<engine::Window> OpenWindow(bool offscreen, int width = engine::Screen::kDesignWidth,
                                           int height = engine::Screen::kDesignHeight) {
    std::string error;
    engine::WindowOptions w;
    w.offscreen = offscreen;
    if (offscreen) {
        w.width = width;
        w.height = height;
    }
    auto window = engine::Window::Open(w, error);
    if (!window) std::fprintf(stderr, "%s\n", error.c_str());
    return window;
}

}  // namespace

// The game in a resizable portrait window: real frame time (capped), paused while the window has
// no focus.
int RunWindowed(const AppOptions& options) {
    engine::EngineConfig config;
    // Each session draws its own colours and sparks; headless runs keep their fixed seed.
    config.seed =
        options.seedGiven
            ? options.seed
            : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Engine e(config);
    auto window = OpenWindow(false);
    if (!window) return 1;
    auto& audio = e.AddSystem<engine::AudioSystem>();
    e.AddSystem<engine::InputSystem>();
    auto& render = e.AddSystem<engine::RenderSystem>(window->CreateDevice());
    engine::InstallSceneLoader();
    if (options.level > 0 || options.scene == game::GameStart::kGameScene) {
        game::GameStart::Open(options.level);  // a failure is logged and shown in the window
    } else if (!game::GameStart::OpenScene(options.scene)) {
        std::fprintf(stderr, "the scene %s could not be loaded\n", options.scene.c_str());
        render.SetDevice(nullptr);
        return 1;
    }
    engine::FramePacer pacer;
    while (window->PollEvents()) {
        audio.SetPaused(!window->focused());
        if (!window->focused()) {
            pacer.Pause();
            window->WaitEvent();
            continue;
        }
        const double start = Now();
        const engine::Viewport area = window->gameArea();
        engine::Screen::SetSize(area.width, area.height);
        e.Frame(pacer.Tick(start));
        // Swap waits for the display when it can; this covers drivers that do not.
        if (double wait = pacer.Remaining(start, Now()); wait > 0.002) SDL_Delay(Uint32(wait * 1000));
    }
    render.SetDevice(nullptr);  // while the GL context still exists
    return 0;
}

// Renders the start scene with no display (SDL's offscreen driver) after --frames frames of
// headless play, and writes the frame as a PNG of the screen (--screen, the 720x1280 design screen
// by default).
int RunScreenshot(const AppOptions& options) {
    engine::EngineConfig config;
    config.seed = options.seed;
    config.waitForSceneLoads = true;
    engine::Engine e(config);
    auto window = OpenWindow(true, options.screenWidth, options.screenHeight);
    if (!window) return 1;
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    e.AddSystem<engine::AudioSystem>(engine::AudioOptions{.driver = "dummy"});
    e.AddSystem<engine::InputSystem>();
    auto& render = e.AddSystem<engine::RenderSystem>(window->CreateDevice());
    engine::InstallSceneLoader();
    int code = 1;
    if (options.level > 0 && !game::GameStart::Open(options.level).ok) {
        std::fprintf(stderr, "level %d could not be opened\n", options.level);
    } else if (options.level <= 0 && !game::GameStart::OpenScene(options.scene)) {
        std::fprintf(stderr, "the scene %s could not be loaded\n", options.scene.c_str());
    } else {
        e.Run(std::max(1, options.frames));
        const std::string error = options.level > 0 ? game::GameStart::LevelError() : "";
        if (!error.empty()) {
            std::fprintf(stderr, "level %d: %s\n", options.level, error.c_str());
        } else if (render.SaveScreenshot(options.screenshot)) {
            std::printf("wrote %s (%dx%d)\n", options.screenshot.c_str(), engine::Screen::width(),
                        engine::Screen::height());
            code = 0;
        } else {
            std::fprintf(stderr, "could not write %s\n", options.screenshot.c_str());
        }
    }
    render.SetDevice(nullptr);
    return code;
}
