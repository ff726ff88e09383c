#pragma once
// Sound that really plays, for tests: SDL's disk driver writes the mixed output to a file of our
// own, which the test reads back after closing the mixer. Test clips are WAV files written into a
// temporary resource root: constant-level square waves, so each one is recognised by its level.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/store/KeyValueStore.hpp"

class DiskAudio {
  public:
    static constexpr int kRate = 44100;

    // Call before anything opens the mixer.
    explicit DiskAudio(const char* driver = "disk") : previousRoot_(engine::Resources::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "shardfall-audio-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "assets" / "sound");
        std::filesystem::create_directories(dir_ / "data");
        output_ = dir_ / "mixed.raw";
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) previousDriver_ = d;
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        engine::Resources::SetRoot(dir_ / "assets");
        engine::Templates::ClearCache();
        engine::KeyValueStore::SetDataDir(dir_ / "data");
    }
    ~DiskAudio() {
        if (previousDriver_)
            setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        engine::KeyValueStore::SetDataDir({});
        engine::Resources::SetRoot(previousRoot_);
        engine::Templates::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& root() const { return dir_; }
    std::filesystem::path assets() const { return dir_ / "assets"; }

    // A mono 16-bit WAV under the resource root: a square wave of `level` at 441 Hz, from sample 0.
    void WriteTone(const std::string& resourcePath, int level, double seconds, int rate = kRate) const {
        const int n = static_cast<int>(seconds * rate);
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(n));
        const int half = rate / 441 / 2;
        for (int i = 0; i < n; ++i)
            pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i / half) % 2 ? -level : level);
        WriteWav(assets() / (resourcePath + ".wav"), pcm, rate);
    }
    static void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm, int rate) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
        u32(static_cast<std::uint32_t>(rate)), u32(static_cast<std::uint32_t>(rate) * 2), u16(2), u16(16);
        out.write("data", 4), u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    }

    // Waits (wall clock, bounded) until the mixer has produced `frames` more frames.
    static void WaitMixed(std::uint64_t frames) {
        auto& a = engine::AudioSystem::Get();
        const std::uint64_t target = a.mixedFrames() + frames;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (a.mixedFrames() < target && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static std::uint64_t Seconds(double s) { return static_cast<std::uint64_t>(s * kRate); }

    // Closes the mixer and reads what it wrote: the peak level of both channels per frame.
    std::vector<int> CloseAndRead() const {
        engine::AudioSystem::Get().Close();
        std::ifstream in(output_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int> level(bytes.size() / 4);
        for (std::size_t f = 0; f < level.size(); ++f) {
            std::int16_t l = 0, r = 0;
            std::memcpy(&l, &bytes[f * 4], 2);
            std::memcpy(&r, &bytes[f * 4 + 2], 2);
            level[f] = std::max(std::abs(int(l)), std::abs(int(r)));
        }
        return level;
    }

    // The first frame at or after `from` whose level is above `threshold`; -1 when none.
    static long FirstSound(const std::vector<int>& level, std::uint64_t from, int threshold = 50) {
        for (std::size_t f = from; f < level.size(); ++f)
            if (level[f] > threshold) return static_cast<long>(f);
        return -1;
    }
    // The highest level between two frames.
    static int Peak(const std::vector<int>& level, std::uint64_t from, std::uint64_t to) {
        int p = 0;
        for (std::size_t f = from; f < std::min<std::size_t>(to, level.size()); ++f)
            p = std::max(p, level[f]);
        return p;
    }

  private:
    std::filesystem::path previousRoot_, dir_, output_;
    std::optional<std::string> previousDriver_;
};
