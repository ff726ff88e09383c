// What a player pays for sound. Latency: from the call that plays an effect to the first non-silent
// sample the mixer puts out, through the sound pool (AndroidSoundCenter::playSound) and through a
// player (SoundConfig::Play), in wall milliseconds and in frames at the mixer's rate; the goal is at
// most one mixer buffer through the pool. Cost: 30 effects started in one frame, through each path
// and straight on the mixer (the fastest peer). The mixer runs on SDL's dummy driver, which pulls one
// buffer per buffer period like a device, so the wall latency is what the mixer itself adds; a real
// device adds its own queue on top.
#include <benchmark/benchmark.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/audio/AndroidSoundCenter.hpp"
#include "game/audio/SoundClipManager.hpp"
#include "game/audio/SoundConfig.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;

const char* const kEffects[] = {"Click1",  "water1",  "water2",  "water3",  "water4", "water5",
                                "splite1", "splite2", "splite3", "splite6", "win"};

// A running game's sound set-up: the mixer, the manager with every effect decoded, the bridge started.
struct SoundGame {
    SoundGame() {
        engine::SetConsoleLogLevel(spdlog::level::warn);
        std::string dir = (std::filesystem::temp_directory_path() / "shardfall-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        dataDir = dir;
        engine::KeyValueStore::SetDataDir(dataDir);
        engineObj = std::make_unique<engine::Engine>();
        engineObj->AddSystem<engine::AudioSystem>(engine::AudioOptions{.driver = "dummy"});
        engine::AwakeSuspension building(*engineObj);
        auto& o = engine::GameObject::Create("SoundManager");
        auto& m = o.AddComponent<game::SoundClipManager>();
        for (const char* e : kEffects) m.audioArray.push_back(std::string("sound/") + e);
        m.andriodAudioArray = {"Click1.ogg"};
        building.Wake(o);
        engineObj->Frame();  // the bridge starts on its first frame
    }
    ~SoundGame() {
        engineObj.reset();
        engine::KeyValueStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engineObj;
};

// Watches the mixed output for the first non-silent sample after it is armed.
struct FirstSound {
    std::atomic<bool> armed{false}, heard{false};
    std::atomic<std::uint64_t> frame{0};
    Clock::time_point at;
    void Install(engine::AudioSystem& a) {
        a.SetMixTap([this](const std::int16_t* s, int frames, std::uint64_t first) {
            if (!armed.load(std::memory_order_acquire) || heard.load(std::memory_order_relaxed)) return;
            for (int i = 0; i < frames * 2; ++i) {
                if (s[i] != 0) {
                    at = Clock::now();
                    frame = first + static_cast<std::uint64_t>(i / 2);
                    heard.store(true, std::memory_order_release);
                    return;
                }
            }
        });
    }
};

template <class PlayFn>
void Latency(benchmark::State& state, PlayFn play) {
    SoundGame game;
    auto& a = engine::AudioSystem::Get();
    if (!a.isOpen()) {
        state.SkipWithError("no mixer");
        return;
    }
    FirstSound probe;
    probe.Install(a);
    double frames = 0, ms = 0, worst = 0;
    for (auto _ : state) {
        Mix_HaltChannel(-1);
        // Start at a random point of the buffer period, as a tap would.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + std::rand() % 12000));
        probe.heard = false;
        const std::uint64_t before = a.mixedFrames();
        const auto start = Clock::now();
        probe.armed = true;
        play();
        while (!probe.heard.load(std::memory_order_acquire)) std::this_thread::yield();
        probe.armed = false;
        const double took = std::chrono::duration<double>(probe.at - start).count();
        state.SetIterationTime(took);
        ms += took * 1000;
        worst = std::max(worst, took * 1000);
        frames += static_cast<double>(probe.frame.load() - before);
    }
    a.SetMixTap(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = ms / n;
    state.counters["wall_frames"] = ms / n / 1000 * a.frequency();
    state.counters["stream_frames"] = frames / n;  // output frames between the call and the sound
    state.counters["buffers"] = ms / n / 1000 * a.frequency() / a.bufferFrames();
    state.counters["worst_ms"] = worst;
    state.counters["buffer_ms"] = 1000.0 * a.bufferFrames() / a.frequency();
}

void BM_LatencyThroughPool(benchmark::State& state) {
    Latency(state, [] { game::AndroidSoundCenter::playSound("Click1", 1.0f); });
}
void BM_LatencyThroughPlayer(benchmark::State& state) {
    Latency(state, [] { game::SoundConfig::Play(game::SoundConfig::Click); });
}

// 30 effects started in one frame (ten players, so the later ones cut the earlier ones off).
template <class PlayFn>
void ThirtyEffects(benchmark::State& state, PlayFn play) {
    SoundGame game;
    std::vector<Mix_Chunk*> chunks;
    for (const char* e : kEffects)
        chunks.push_back(engine::AudioClip::Load(std::string("sound/") + e)->chunk());
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) play(i, chunks);
    }
    const double perFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                              static_cast<double>(state.iterations());
    Mix_HaltChannel(-1);
    state.counters["frame_share_%"] = perFrameMs / kBudgetMs * 100;
}

using Chunks = std::vector<Mix_Chunk*>;
void BM_ThirtyEffectsThroughPlayers(benchmark::State& state) {
    ThirtyEffects(state, [](int i, const Chunks&) { game::SoundConfig::Play(kEffects[i % 11]); });
}
void BM_ThirtyEffectsThroughPool(benchmark::State& state) {
    ThirtyEffects(state, [](int, const Chunks&) { game::AndroidSoundCenter::playSound("Click1", 1.0f); });
}
void BM_ThirtyEffectsStraightOnTheMixer(benchmark::State& state) {
    ThirtyEffects(state, [](int i, const Chunks& c) {
        Mix_PlayChannel(8 + i % 10, c[static_cast<std::size_t>(i % 11)], 0);
    });
}

BENCHMARK(BM_LatencyThroughPool)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatencyThroughPlayer)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirtyEffectsStraightOnTheMixer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyEffectsThroughPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyEffectsThroughPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace
