// A busy frame: 500 sprites, 300 of them on dynamic bodies falling into a box, drawn by the null
// back end (logic, physics and render collection) and by the GLES back end offscreen. Each
// reports "budget" as the share of a 16.6 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "support/Offscreen.hpp"

namespace {

constexpr double kBudget = 1.0 / 60.0;

void BuildScene() {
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

void RunFrames(benchmark::State& state, engine::Engine& e) {
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        e.Frame(float(kBudget));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["budget"] = benchmark::Counter(seconds / kBudget, benchmark::Counter::kAvgIterations);
}

void BM_BusyFrameNullRenderer(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    engine::Engine e;
    e.AddSystem<engine::RenderSystem>();
    BuildScene();
    RunFrames(state, e);
}
BENCHMARK(BM_BusyFrameNullRenderer)->Unit(benchmark::kMillisecond);

void BM_BusyFrameGlesOffscreen(benchmark::State& state) {
    auto window = OpenOffscreenOrSkip(state);
    if (!window) return;
    {
        engine::Engine e;
        engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
        auto& render = e.AddSystem<engine::RenderSystem>(window->CreateDevice());
        BuildScene();
        RunFrames(state, e);
        render.SetDevice(nullptr);
    }
}
BENCHMARK(BM_BusyFrameGlesOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
