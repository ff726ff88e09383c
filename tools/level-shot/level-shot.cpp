// Plays a level with no display and saves the frame at a chosen moment as a PNG: how we look at
// levels, bursts and themes as a player would. Run by tools/level-shot/level-shot.sh.
//
//   level-shot --level 3 --taps 0.5,0.9 --burst 1.2 --at 1.8 --out shot.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameSetup.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace {

// The options become a scripted run: the game opens in an offscreen window of the design size, and
// frames advance one by one while taps and the optional burst fire as the clock reaches their
// times. The picture is taken once the clock arrives at the chosen moment. The data directory and
// screen size are set before the game opens. The exit code is 2 for refused options, 1 when
// opening, starting or saving fails, and 0 once the picture is written.
struct Options {
    int level = 1;
    std::vector<float> taps;
    float burst = -1;  // seconds; below 0: no burst
    float at = 1;      // seconds of play before the picture
    std::string out = "level.png";
    std::string dataDir = "/tmp/shardfall-level-shot";
    unsigned seed = 12345;
};

// Empty parts are skipped, so "0.5,,0.9" gives two times. The order is kept and main fires in that
// order, so with "0.9,0.5" the second tap waits for the first.
std::vector<float> Times(const char* text) {
    std::vector<float> out;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, ',');)
        if (!part.empty()) out.push_back(std::strtof(part.c_str(), nullptr));
    return out;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string key = argv[k];
        const char* v = argv[k + 1];
        if (key == "--level")
            o.level = std::atoi(v);
        else if (key == "--taps")
            o.taps = Times(v);
        else if (key == "--burst")
            o.burst = std::strtof(v, nullptr);
        else if (key == "--at")
            o.at = std::strtof(v, nullptr);
        else if (key == "--out")
            o.out = v;
        else if (key == "--data-dir")
            o.dataDir = v;
        else if (key == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return false;
        }
    }
    // atoi and strtof return 0 for text that is no number, so this also refuses a level or moment
    // that could not be read.
    return o.level > 0 && o.at > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: level-shot --level N [--taps T,T] [--burst T] --at T --out FILE\n");
        return 2;
    }
    engine::KeyValueStore::SetDataDir(o.dataDir);
    engine::HostOptions host;
    host.config.seed = o.seed;
    host.window = true;
    host.windowOptions = {
        .width = engine::Screen::kDesignWidth, .height = engine::Screen::kDesignHeight, .offscreen = true};
    engine::Screen::SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    std::string error;
    const auto game = game::OpenGame(host, error);
    if (!game) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::Engine& e = game->engine();
    if (const auto start = game::GameStart::Open(o.level); !start.ok) {
        std::fprintf(stderr, "%s\n", start.error.c_str());
        return 1;
    }
    const float dt = e.config().fixedFrameTime;
    std::size_t nextTap = 0;
    // With no burst asked for, it counts as already fired.
    bool burst = o.burst < 0;
    const float cx = engine::Screen::width() / 2.0f, cy = engine::Screen::height() / 2.0f;
    // The half frame absorbs rounding in the clock. With 1/60 s frames and --at 1, a frame starts
    // only below about 0.9917, so a clock at 0.99999 ends the loop instead of adding another
    // frame.
    while (e.clock().time + dt * 0.5 < o.at) {
        const double now = e.clock().time;
        while (nextTap < o.taps.size() && o.taps[nextTap] <= now) {
            game::GameStart::Tap(cx, cy);
            ++nextTap;
        }
        // A burst that is due stays pending until a LaserManager exists, then fires once.
        if (!burst && o.burst <= now && game::LaserManager::instance) {
            game::LaserManager::instance->EnergyShooting();
            burst = true;
        }
        e.Frame();
    }
    if (!game->render()->SaveScreenshot(o.out)) return 1;
    std::printf("wrote %s\n", o.out.c_str());
    return 0;
}
