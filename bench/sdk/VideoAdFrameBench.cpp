// A game frame while a house ad plays over level 1 (clip decoded when a picture falls due,
// converted to RGBA, uploaded, drawn full-screen over the game) beside the same frame with no ad,
// through the GLES back end offscreen and through the null one; and one clip picture decoded and
// converted on its own. "budget" is the share of a 16.6 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdk/VideoAdPlayer.hpp"
#include "engine/sdk/VideoDecoder.hpp"
#include "game/GameStart.hpp"
#include "support/Offscreen.hpp"

namespace {

constexpr double kBudget = 1.0 / 60.0;

std::shared_ptr<const std::string> Clip() {
    std::ifstream in(engine::Resources::Root() / "Ads/HouseRewarded.webm", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return std::make_shared<const std::string>(s.str());
}

void PlayClip(const std::shared_ptr<const std::string>& clip) {
    std::string error;
    engine::sdk::VideoAdPlayer::Play(engine::sdk::VideoDecoder::Open(clip, nullptr, error), {}, {});
}

void GameFrames(benchmark::State& state, bool withAd, bool gles) {
    engine::SetConsoleLogLevel(spdlog::level::warn);
    std::unique_ptr<engine::Window> window;
    if (gles && !(window = OpenOffscreenOrSkip(state))) return;
    {
        engine::Engine e;
        engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
        auto& render = window ? e.AddSystem<engine::RenderSystem>(window->CreateDevice())
                              : e.AddSystem<engine::RenderSystem>();
        engine::InstallSceneLoader();
        game::GameStart::Open(1);
        e.Run(20);  // the level is made and its first frames drawn
        const auto clip = Clip();
        double seconds = 0;
        for (auto _ : state) {
            // Looping the clip (opening it again) is set-up, not part of a playing frame.
            auto* player = engine::sdk::VideoAdPlayer::current();
            if (withAd && (!player || player->hasEnded())) {
                if (player) player->Close();
                e.Frame(float(kBudget));
                PlayClip(clip);
                e.Frame(float(kBudget));  // the first picture
            }
            const auto t0 = std::chrono::steady_clock::now();
            e.Frame(float(kBudget));
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        state.counters["budget"] = benchmark::Counter(seconds / kBudget, benchmark::Counter::kAvgIterations);
        render.SetDevice(nullptr);
    }
}

void BM_GameFrameNoAd(benchmark::State& state) {
    GameFrames(state, false, true);
}
void BM_GameFrameWithHouseAd(benchmark::State& state) {
    GameFrames(state, true, true);
}
// The same with the null back end: the frame's own work (decode, copy, collection) without the
// software rasteriser, steady enough to count instructions under callgrind.
void BM_GameFrameNoAdNullRenderer(benchmark::State& state) {
    GameFrames(state, false, false);
}
void BM_GameFrameWithHouseAdNullRenderer(benchmark::State& state) {
    GameFrames(state, true, false);
}
BENCHMARK(BM_GameFrameNoAd)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_GameFrameWithHouseAd)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_GameFrameNoAdNullRenderer)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_GameFrameWithHouseAdNullRenderer)->Unit(benchmark::kMillisecond)->Iterations(600);

// One picture of the 360x640 clip: VP8 decode and the RGBA conversion.
void BM_ClipPictureDecode(benchmark::State& state) {
    const auto clip = Clip();
    std::string error;
    auto decoder = engine::sdk::VideoDecoder::Open(clip, nullptr, error);
    double seconds = 0;
    for (auto _ : state) {
        if (decoder->ended())
            decoder = engine::sdk::VideoDecoder::Open(clip, nullptr, error);  // loop the clip
        const auto t0 = std::chrono::steady_clock::now();
        const bool got = decoder->DecodeNext();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(decoder->rgba().data());
    }
    state.counters["budget"] = benchmark::Counter(seconds / kBudget, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClipPictureDecode)->Unit(benchmark::kMillisecond);

}  // namespace
