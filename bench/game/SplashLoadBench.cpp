// The start of the game: the splash is on screen while the game screen ("LoginUI", with the
// levels, bullets, backgrounds and panels it names for reading ahead) loads in the background.
// Each iteration is one whole load from the moment the splash asks for it until it is prepared
// (held back at 0.9), frames running back to back and drawn offscreen (GLES through Mesa when a
// context can be had, else the null device). Reported: the worst and the 99th percentile splash
// frame, as milliseconds and shares of the 16.6 ms budget, the frame that lets the scene in, and
// beside it the same load done on the main thread alone.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "game/scenes/LogoSplash.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One offscreen window for the whole run (SDL keeps video up for the process anyway).
engine::Window* OffscreenWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        std::string error;
        auto w = engine::Window::Open({.width = 720, .height = 1280, .offscreen = true}, error);
        return w;
    }();
    return window.get();
}

// Argument 1: drawn with GLES offscreen (Mesa's llvmpipe draws on the CPU, so a frame there costs
// far more than on a phone's GPU); 0: the null device (the frame's own work, uploads free).
struct Setup {
    explicit Setup(benchmark::State& state) : gles(state.range(0) == 1 && OffscreenWindow()) {
        engine::SetConsoleLogLevel(spdlog::level::warn);
        std::string dir = (std::filesystem::temp_directory_path() / "shardfall-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        engine::KeyValueStore::SetDataDir(dir);
        state.SetLabel(gles ? "gles offscreen" : "null device");
    }
    // A fresh engine showing the splash, every cache empty, so each load reads everything again
    // (the files themselves stay in the page cache, the same for both ways).
    std::unique_ptr<engine::Engine> SplashShowing() const {
        auto e = std::make_unique<engine::Engine>();
        engine::Templates::ClearCache();
        engine::Texture2D::ClearCache();
        e->AddSystem<engine::InputSystem>();
        if (gles) e->AddSystem<engine::RenderSystem>(OffscreenWindow()->CreateDevice());
        engine::Screen::SetSize(720, 1280);
        game::GameStart::OpenScene(game::GameStart::kSplashScene);
        // Two frames of the splash first, so the device has made its shaders and uploaded the
        // splash's own pictures; the splash's controller waits.
        splash = engine::GameObject::Find("Splash");
        splash->SetActive(false);
        e->Run(2);
        return e;
    }
    bool gles;
    mutable engine::GameObject* splash = nullptr;  // the splash controller's object
};

void Report(benchmark::State& state, std::vector<double> frames, const char* prefix) {
    std::sort(frames.begin(), frames.end());
    const double worst = frames.back();
    const double p99 = frames[std::min(frames.size() - 1, std::size_t(double(frames.size()) * 0.99))];
    const std::string p(prefix);
    state.counters[p + "worst_frame_ms"] = worst;
    state.counters[p + "p99_frame_ms"] = p99;
    state.counters[p + "worst_share_of_budget"] = worst / kBudgetMs;
    state.counters[p + "p99_share_of_budget"] = p99 / kBudgetMs;
}

void Release(engine::Engine& e) {
    if (auto* rs = e.GetSystem<engine::RenderSystem>()) rs->SetDevice(nullptr);
}

void BM_SplashWhileGameScreenLoads(benchmark::State& state) {
    Setup setup(state);
    std::vector<double> frames, activation;
    for (auto _ : state) {
        auto e = setup.SplashShowing();
        setup.splash->SetActive(true);
        const auto start = Clock::now();
        auto last = start;
        e->Frame(1.0f / 60);  // the splash controller's first frame asks for the load
        auto op = setup.splash->GetComponent<game::LogoSplash>()->async;
        while (op->progress() < 0.9f && !op->isDone()) {
            const auto now = Clock::now();
            frames.push_back(Ms(now - last));
            last = now;
            e->Frame(1.0f / 60);
        }
        const auto now = Clock::now();
        frames.push_back(Ms(now - last));
        state.SetIterationTime(std::chrono::duration<double>(now - start).count());
        // The frame that lets the game screen in: its objects are made then.
        op->allowSceneActivation = true;
        const auto a0 = Clock::now();
        e->Frame(1.0f / 60);
        activation.push_back(Ms(Clock::now() - a0));
        Release(*e);
    }
    state.counters["frames_per_load"] = double(frames.size()) / double(state.iterations());
    Report(state, std::move(frames), "");
    state.counters["activation_frame_ms"] = *std::max_element(activation.begin(), activation.end());
}
BENCHMARK(BM_SplashWhileGameScreenLoads)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The splash's own frames with nothing loading, to tell the load's share of a frame from drawing.
void BM_SplashFrameAlone(benchmark::State& state) {
    Setup setup(state);
    std::vector<double> frames;
    auto e = setup.SplashShowing();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e->Frame(1.0f / 60);
        frames.push_back(Ms(Clock::now() - t0));
        state.SetIterationTime(frames.back() / 1000.0);
    }
    Report(state, std::move(frames), "");
    Release(*e);
}
BENCHMARK(BM_SplashFrameAlone)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_GameScreenLoadOnMainThreadAlone(benchmark::State& state) {
    Setup setup(state);
    for (auto _ : state) {
        auto e = setup.SplashShowing();
        const auto start = Clock::now();
        // The same reading, parsing, decoding and uploading, with no worker: one long frame.
        auto job = engine::JsonSceneLoader::PrepareOnThisThread("LoginUI");
        while (job->Step(std::numeric_limits<double>::infinity()) < 1) {
        }
        std::string error;
        auto prepared = job->Finish(error);
        benchmark::DoNotOptimize(prepared);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Release(*e);
    }
}
BENCHMARK(BM_GameScreenLoadOnMainThreadAlone)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
