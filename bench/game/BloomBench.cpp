// The game screen's bloom chain at the 720 x 1280 design screen: a level-like frame (a full-screen
// background and 300 sprites) drawn through the camera's BloomEffect at downSample 1 (the default)
// and 2 (the game screen's setting), beside the same frame with no effect, on the GLES back end
// offscreen; a one-pixel read each frame waits for the GPU. On the null back end the effect is
// skipped, so its frame costs what a frame without it does. "budget" is the share of 16.6 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "game/fx/BloomEffect.hpp"
#include "support/Offscreen.hpp"

namespace {

constexpr double kBudget = 1.0 / 60.0;

void BuildFrame(int downSample) {
    auto& cam = engine::GameObject::Create("Main Camera");
    cam.AddComponent<engine::Camera>();
    if (downSample >= 0) cam.AddComponent<game::BloomEffect>().downSample = downSample;
    auto& bg = engine::GameObject::Create("bg");
    bg.transform().SetPosition(engine::Vec3{0, 0, 50});
    bg.AddComponent<engine::SpriteRenderer>().SetTexture(
        engine::Texture2D::FromPixels(72, 128, std::vector<std::uint8_t>(72 * 128 * 4, 60)));
    bg.transform().SetLocalScale({10, 10, 1});
    auto bright = engine::Texture2D::FromPixels(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 250));
    for (int i = 0; i < 300; ++i) {
        auto& o = engine::GameObject::Create("part");
        o.transform().SetPosition(engine::Vec3{-3.2f + float(i % 20) * 0.34f, -6 + float(i / 20) * 0.8f, 0});
        o.AddComponent<engine::SpriteRenderer>().SetTexture(bright);
    }
}

void Run(benchmark::State& state, engine::Engine& e, bool readBack) {
    double seconds = 0;
    std::vector<std::uint8_t> px;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        e.Frame(float(kBudget));
        if (readBack) engine::RenderSystem::Get().ReadFrame(0, 0, 1, 1, px);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["budget"] = benchmark::Counter(seconds / kBudget, benchmark::Counter::kAvgIterations);
}

// Arg: the bloom's downSample, or -1 for no bloom.
void BM_BloomGlesOffscreen(benchmark::State& state) {
    auto window = OpenOffscreenOrSkip(state);
    if (!window) return;
    engine::Engine e;
    engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& render = e.AddSystem<engine::RenderSystem>(window->CreateDevice());
    BuildFrame(int(state.range(0)));
    Run(state, e, true);
    render.SetDevice(nullptr);
}
BENCHMARK(BM_BloomGlesOffscreen)->Arg(-1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BloomNull(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    e.AddSystem<engine::RenderSystem>();
    BuildFrame(int(state.range(0)));
    Run(state, e, false);
}
BENCHMARK(BM_BloomNull)->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
