// What drawing costs a frame. The level frame: the game screen on level 3 (two cannons, two
// targets, the HUD, bloom and ripple on the camera), opened through the game's own start, two taps
// in so cut pieces are on screen, then steady frames; drawn by the null back end (logic, physics,
// layout and collection) and by the GLES back end under SDL's offscreen driver, side by side. The
// busy frame: 500 sprites, 300 of them on dynamic bodies falling into a box. A GLES frame reads one
// pixel back, which waits for the rasteriser as presenting would. Counters: the frame in ms and as
// a percentage of the 16.6 ms budget, and the renderer's own figures of the last frame (draw
// calls, texture binds, program switches, post-processing passes), which do not depend on the
// hardware.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "support/Offscreen.hpp"
#include "support/ScratchDataDir.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kLevel = 3;

void BuildBusyScene() {
    std::vector<std::uint8_t> px(32 * 32 * 4, 200);
    auto tex = engine::Texture2D::FromPixels(32, 32, std::move(px));
    engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
    auto wall = [](engine::Vec2 pos, engine::Vec2 size) {
        auto& o = engine::GameObject::Create("wall");
        o.transform().SetPosition(pos);
        o.AddComponent<engine::BoxCollider2D>().size = size;
    };
    wall({0, -6.2f}, {7.2f, 0.4f});
    wall({-3.6f, 0}, {0.4f, 12.8f});
    wall({3.6f, 0}, {0.4f, 12.8f});
    for (int i = 0; i < 500; ++i) {
        auto& o = engine::GameObject::Create("sprite");
        o.transform().SetPosition(
            engine::Vec3{-3.0f + float(i % 20) * 0.3f, -5.5f + float(i / 20) * 0.45f, float(i % 7)});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetTexture(tex);
        s.sortingOrder = i % 5;
        if (i < 300) {
            o.AddComponent<engine::Rigidbody2D>();
            o.AddComponent<engine::BoxCollider2D>().size = {0.3f, 0.3f};
        }
    }
}

void OpenLevel() {
    game::GameStart::Open(kLevel);
    engine::Engine::Get().Run(30);
    for (int tap = 0; tap < 2; ++tap) {
        game::GameStart::Tap(360, 640);
        engine::Engine::Get().Run(20);
    }
}

void RunFrames(benchmark::State& state, engine::Engine& e, bool readBack) {
    auto& render = engine::RenderSystem::Get();
    std::vector<std::uint8_t> px;
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.Frame(float(kBudgetMs / 1000.0));
        if (readBack) render.ReadFrame(0, 0, 1, 1, px);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double frameMs = ms / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_%"] = 100.0 * frameMs / kBudgetMs;
    const engine::RenderStats& s = render.device().stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["texture_binds"] = s.textureBinds;
    state.counters["program_switches"] = s.programSwitches;
    state.counters["blit_passes"] = s.blitPasses;
    state.counters["items"] = s.items;
}

// Arg: 0 the null back end, 1 GLES offscreen.
void BM_LevelFrame(benchmark::State& state) {
    const bool gles = state.range(0) != 0;
    engine::SetConsoleLogLevel(spdlog::level::err);
    bench::ScratchDataDir scratch;
    std::unique_ptr<engine::Window> window;
    if (gles) {
        window = OpenOffscreenOrSkip(state);
        if (!window) return;
        engine::SetConsoleLogLevel(spdlog::level::err);
    }
    engine::Engine e;
    engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    e.AddSystem<engine::InputSystem>();
    auto& render = window ? e.AddSystem<engine::RenderSystem>(window->CreateDevice())
                          : e.AddSystem<engine::RenderSystem>();
    OpenLevel();
    RunFrames(state, e, gles);
    render.SetDevice(nullptr);
}
BENCHMARK(BM_LevelFrame)->ArgName("gles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BusyFrame(benchmark::State& state) {
    const bool gles = state.range(0) != 0;
    std::unique_ptr<engine::Window> window;
    engine::SetConsoleLogLevel(spdlog::level::warn);
    if (gles) {
        window = OpenOffscreenOrSkip(state);
        if (!window) return;
    }
    engine::Engine e;
    engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& render = window ? e.AddSystem<engine::RenderSystem>(window->CreateDevice())
                          : e.AddSystem<engine::RenderSystem>();
    BuildBusyScene();
    RunFrames(state, e, gles);
    render.SetDevice(nullptr);
}
BENCHMARK(BM_BusyFrame)->ArgName("gles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
