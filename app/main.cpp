/*
 * Carries out one run chosen by the command line and returns its result as the process exit code.
 * The log level, resource root and data folder are set right after parsing, because the later
 * steps depend on them. The level is then checked against the table, and the first mode that
 * matches wins: analytics dump, screenshot, autoplay, headless, then a window. Without a display
 * the bot plays in place of the window.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "AppOptions.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/ContentCheck.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/sdk/Analytics.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/data/DataManager.hpp"

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

// SPDLOG_LEVEL as spdlog reads it: "debug", or "shardfall=debug,..." naming our logger.
std::optional<spdlog::level::level_enum> EnvLogLevel() {
    const char* env = std::getenv("SPDLOG_LEVEL");
    if (!env || !*env) return std::nullopt;
    // The last item that applies wins: "info,shardfall=debug" first gives info, then debug. Items
    // for other loggers are skipped, and with no usable item this stays empty.
    std::optional<spdlog::level::level_enum> found;
    std::string_view rest(env);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
            if (item.substr(0, eq) != "shardfall") continue;
            item = item.substr(eq + 1);
        }
        bool known = false;
        // from_str answers "off" for a name it does not know, so without this check a typo would
        // silence the log.
        for (int l = spdlog::level::trace; l < spdlog::level::n_levels; ++l)
            if (item == spdlog::level::to_string_view(spdlog::level::level_enum(l))) known = true;
        // spdlog's own names are "warning" and "error"; from_str takes these short forms too.
        if (item == "warn" || item == "err") known = true;
        if (!known) {
            std::fprintf(stderr, "shardfall: SPDLOG_LEVEL: unknown level \"%.*s\", ignored\n",
                         int(item.size()), item.data());
            continue;
        }
        found = spdlog::level::from_str(std::string(item));
    }
    return found;
}

// Info by default; SPDLOG_LEVEL, then --quiet / --verbose, change it.
void SetLogLevel(const AppOptions& options) {
    // The game's own running commentary (ad and analytics callbacks, scene steps) is for
    // developers: a player sees warnings and errors unless asking for more.
    spdlog::level::level_enum level = EnvLogLevel().value_or(spdlog::level::warn);
    // The parser refuses --quiet together with --verbose, so the order of these two lines does not
    // matter.
    if (options.quiet) level = spdlog::level::err;
    if (options.verbose) level = spdlog::level::debug;
    engine::SetConsoleLogLevel(level);
}

// A level beyond the table is refused before any mode starts, so every mode answers alike.
int CheckLevel(int level) {
    if (level <= 0) return -1;
    // This engine lives only for the check and is gone before a run mode opens its own.
    engine::Engine e;
    const game::DataManager& data = game::DataManager::instance();
    // An unusable table is a runtime failure, not a usage error, and is tested before its level
    // count is relied on.
    if (!data.LoadError().empty()) {
        std::fprintf(stderr, "shardfall: the level table cannot be used: %s\n", data.LoadError().c_str());
        return kExitFailure;
    }
    if (const int count = data.getStageNum(); level > count) {
        std::fprintf(stderr, "shardfall: --level %d: the level table has levels 1 to %d\n", level, count);
        return kExitUsage;
    }
    return -1;
}

int RunContentCheck() {
    const auto errors = engine::ContentCheck::Run(engine::Resources::Root());
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    std::printf("content check of %s: %zu error%s\n", engine::Resources::Root().string().c_str(),
                errors.size(), errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    // Help and version return 0 and must end the program too, hence >= 0; only -1 goes on.
    if (const int code = ParseCommandLine(argc, argv, options); code >= 0) return code;
    SetLogLevel(options);

    if (!options.assets.empty()) engine::Resources::SetRoot(options.assets);
    if (!options.dataDir.empty()) engine::KeyValueStore::SetDataDir(options.dataDir);

    // Runs before CheckLevel, so a broken level table does not stop the content check from
    // reporting.
    if (options.checkContent) return RunContentCheck();
    if (const int code = CheckLevel(options.level); code >= 0) return code;
    if (options.analyticsDump) {
        for (const auto& e : engine::sdk::Analytics::QueuedEvents()) std::printf("%s\n", e.c_str());
        return 0;
    }
    if (!options.screenshot.empty()) return RunScreenshot(options);
    if (options.autoplay) return RunAutoplay(options);
    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        if (!options.quiet)
            std::fprintf(
                stderr,
                "shardfall: no display found (DISPLAY and WAYLAND_DISPLAY are unset): a bot plays the "
                "levels headless; see --help\n");
        // With neither --levels nor --level, the bot starts at level 1 and its range is cut to the
        // last level there is.
        return RunAutoplay(options);
    }
    return RunWindowed(options);
}
