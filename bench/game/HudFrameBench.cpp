// What the HUD costs a game frame: the game screen's frames with its HUD beside the same frames
// with the HUD taken off the screen, timed turn about in one run. Idle (level 1, nothing
// happening) and during a 20-shot burst on the busiest level (pop-ups, waves, counter, combo),
// on the null renderer (logic, layout and collection) and on the GLES back end under SDL's
// offscreen driver (drawing too). Reported per frame and as shares of the 16.6 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "support/ScratchDataDir.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kBusiestLevel = 3;
constexpr int kBurstFrames = 120;  // to the last volley and the bullets leaving the field
constexpr int kIdleFrames = 120;

// One run of the scene: the game screen on `level`, with or without its HUD, on the chosen back
// end; the frames of interest are timed and their total returned in milliseconds.
double Run(bool withHud, bool burst, engine::Window* window) {
    engine::Engine e;
    if (window) {
        engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
        e.AddSystem<engine::InputSystem>();
        e.AddSystem<engine::RenderSystem>(window->CreateDevice());
    } else {
        engine::RenderSystem::Get();  // the null back end still lays out and collects
    }
    game::GameStart::Open(burst ? kBusiestLevel : 1);
    e.Run(2);
    if (!withHud) {
        // The HUD's canvas part and its world sprite; the game screen plays on without them.
        if (auto* hud = engine::GameObject::Find("Canvas/HUD")) engine::Destroy(hud);
        if (auto* bg = engine::GameObject::Find("ComboBG")) engine::Destroy(bg);
    }
    e.Run(10);
    int frames = kIdleFrames;
    if (burst) {
        for (int tap = 0; tap < 4; ++tap) {
            game::GameStart::Tap(360, 640);
            e.Run(20);
        }
        game::LaserManager::instance->EnergyShooting();
        frames = kBurstFrames;
    }
    const auto t0 = std::chrono::steady_clock::now();
    e.Run(frames);
    const auto t1 = std::chrono::steady_clock::now();
    if (window) engine::RenderSystem::Get().SetDevice(nullptr);
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
}

void BM_HudFrame(benchmark::State& state) {
    const bool burst = state.range(0) != 0;
    const bool gles = state.range(1) != 0;
    engine::SetConsoleLogLevel(spdlog::level::err);
    bench::ScratchDataDir scratch;
    std::unique_ptr<engine::Window> window;
    if (gles) {
        std::string error;
        window = engine::Window::Open({.width = engine::Screen::kDesignWidth,
                                       .height = engine::Screen::kDesignHeight,
                                       .offscreen = true},
                                      error);
        if (!window) {
            state.SkipWithError(("no offscreen GLES context: " + error).c_str());
            return;
        }
    }
    double with = 0, without = 0;
    int runs = 0;
    for (auto _ : state) {
        // Turn about, so a change of the machine's load falls on both alike.
        const double a = Run(true, burst, window.get());
        const double b = Run(false, burst, window.get());
        with += a;
        without += b;
        ++runs;
        state.SetIterationTime((a + b) / 1000.0);
    }
    with /= runs;
    without /= runs;
    state.counters["frame_with_hud_ms"] = with;
    state.counters["frame_without_hud_ms"] = without;
    state.counters["hud_ms"] = with - without;
    state.counters["hud_budget_%"] = 100.0 * (with - without) / kBudgetMs;
    state.counters["frame_budget_%"] = 100.0 * with / kBudgetMs;
}
// {burst, gles}
BENCHMARK(BM_HudFrame)
    ->ArgNames({"burst", "gles"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
