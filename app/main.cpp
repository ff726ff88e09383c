#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AppOptions.hpp"
#include "engine/resources/ContentCheck.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdk/Analytics.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/ads/ADManager.hpp"

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A count or time that is a finite number >= 0, with a plain message otherwise.
CLI::Validator NonNegative(const char* what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0)
                return std::string("expected ") + what + " >= 0, got \"" + text + "\"";
            return "";
        },
        what);
}

int RunContentCheck() {
    const auto errors = engine::ContentCheck::Run(engine::Resources::Root());
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    std::printf("content check of %s: %zu error%s\n", engine::Resources::Root().string().c_str(),
                errors.size(), errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App app{"Shardfall: cannons, lasers and falling shards"};
    app.add_flag("--headless", options.headless, "Run without a window and print what happened");
    app.add_option("--frames", options.frames, "Frames to run headless")->check(NonNegative("a frame count"));
    app.add_option("--assets", options.assets, "Resource root (default: the repo's or the installed assets)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", options.dataDir, "Folder of the saved settings");
    app.add_option("--scene", options.scene, "First scene");
    app.add_option("--screenshot", options.screenshot, "Render the start scene and save it as this PNG");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--level", options.level, "Level to play (0: the saved level)")
        ->check(NonNegative("a level"));
    app.add_option("--taps", options.taps, "Headless tap times in seconds, e.g. 0.5,1.0,2.2")
        ->delimiter(',')
        ->check(NonNegative("a time in seconds"));
    app.add_flag("--check-content", options.checkContent, "Load every template and scene and report errors");
    app.add_flag("--autoplay", options.autoplay, "Headless: a bot plays through taps and the on-screen buttons");
    app.add_option("--levels", options.levels, "Levels the bot plays, e.g. 1-5 (default: all)");
    app.add_flag("--show-ad", game::ADManager::showAdOnStart,
                 "Show a rewarded video as soon as one has loaded");
    bool analyticsDump = false;
    app.add_flag("--analytics-dump", analyticsDump,
                 "Print the analytics events waiting to be sent, oldest first");
    CLI11_PARSE(app, argc, argv);

    if (!options.assets.empty()) engine::Resources::SetRoot(options.assets);
    if (!options.dataDir.empty()) engine::KeyValueStore::SetDataDir(options.dataDir);

    if (options.checkContent) return RunContentCheck();
    if (analyticsDump) {
        for (const auto& e : engine::sdk::Analytics::QueuedEvents()) std::printf("%s\n", e.c_str());
        return 0;
    }
    if (!options.screenshot.empty()) return RunScreenshot(options);
    if (options.autoplay) return RunAutoplay(options);
    if (options.headless || !HasDisplay()) return RunHeadless(options);
    return RunWindowed(options);
}
