// The command line: every option in AddOptions, one line each, with its checks beside it.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppOptions.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/store/DataFolder.hpp"
#include "game/ads/ADManager.hpp"

namespace {

// A whole number in [lo, hi], with the bound said in words.
CLI::Validator Whole(long long lo, long long hi, std::string what) {
    // The lambda captures by copy because the returned validator outlives this call and its
    // parameters. It follows CLI11's convention: an empty result accepts the text, any other
    // result is the error message.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would reject a good number.
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // Empty text needs its own test, since strtoll turns it into 0 with end on the
            // terminator. "12x" leaves end on the x and is refused.
            if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
                return "expected " + what + ", got \"" + text + "\"";
            return "";
        },
        "");
}

CLI::Validator NotEmpty(std::string what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // The run modes read an empty string as the option not being given, so an explicit ""
            // is an error instead of being silently ignored.
            return text.empty() ? "expected " + what + ", got \"\"" : "";
        },
        "");
}

// "0.5,1.0,2.2" -> tap times; "" is no taps. Every item a plain number of seconds in range.
std::string ParseTaps(const std::string& text, std::vector<float>& taps) {
    taps.clear();
    if (text.empty()) return "";
    // For "0.5,1.0" the first turn takes "0.5" and moves start to 4; the second finds no comma,
    // takes "1.0" and returns. A trailing comma yields an empty last item, which is an error.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        // strtod also reads "nan" and "inf". NaN compares false with both bounds, so only isfinite
        // stops it.
        if (item.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxTapSeconds)
            return "--taps: expected times in seconds from 0 to " + std::to_string(int(kMaxTapSeconds)) +
                   " separated by commas, got \"" + item + "\"";
        // Tested before adding, so exactly kMaxTaps taps pass and one more fails.
        if (taps.size() == kMaxTaps) return "--taps: at most " + std::to_string(kMaxTaps) + " taps";
        taps.push_back(static_cast<float>(v));
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

// The app keeps references to o and taps and writes them during parse, so both must outlive it.
// Taps stay text here and go through ParseTaps afterwards.
void AddOptions(CLI::App& app, AppOptions& o, std::string& taps) {
    app.add_flag("--headless", o.headless, "Run without a window and print what happened");
    // The range here is coarse; CheckLevel in main.cpp compares the number with the level table.
    app.add_option("--level", o.level, "Level to play (0: the saved level)")
        ->check(Whole(0, 1000000, "a level number >= 0"));
    app.add_option("--taps", taps, "Headless: tap times in seconds, e.g. 0.5,1.0,2.2 (\"\": no taps)");
    // With a level, PlayLevel runs longer when the last tap plus its settling time needs more
    // frames than this.
    app.add_option("--frames", o.frames, "Headless: frames to run (at least, with a level)")
        ->check(Whole(0, kMaxFrames, "a frame count from 0 to " + std::to_string(kMaxFrames) + " (an hour)"))
        ->capture_default_str();
    app.add_option("--seed", o.seed, "Random seed (default: 12345 headless, the clock in a window)")
        ->check(Whole(0, 4294967295LL, "a seed from 0 to 4294967295"));
    app.add_flag("--json", o.json, "Report headless results as JSON lines, also on a terminal");
    app.add_option("--screenshot", o.screenshot,
                   "Render the start scene (or --level) offscreen and save it as this PNG")
        ->check(NotEmpty("a file name"));
    app.add_option_function<std::string>(
        "--screen",
        [&o](const std::string& size) {
            // sscanf returns how many numbers it read, so "1080" alone gives 1 and is refused. The
            // ValidationError is a ParseError and ends as a usage error in ParseCommandLine.
            if (std::sscanf(size.c_str(), "%dx%d", &o.screenWidth, &o.screenHeight) != 2 ||
                o.screenWidth < 1 || o.screenHeight < 1 || o.screenWidth > 8192 || o.screenHeight > 8192)
                throw CLI::ValidationError("--screen",
                                           "expected WIDTHxHEIGHT up to 8192, got \"" + size + "\"");
        },
        "Screen size of --screenshot, e.g. 1080x2340 (default 720x1280)");
    app.add_option("--scene", o.scene, "First scene")->check(NotEmpty("a scene name"))->capture_default_str();
    // default_str changes only the help text. The field stays empty unless the option is given,
    // and main then leaves the root alone; --data-dir works the same way.
    app.add_option("--assets", o.assets, "Resource root")
        ->check(CLI::ExistingDirectory)
        ->default_str(engine::Resources::Root().string());
    app.add_option("--data-dir", o.dataDir, "Folder of the saved progress")
        ->check(NotEmpty("a folder"))
        ->default_str(engine::DataFolder::Default().string());
    app.add_flag("--check-content", o.checkContent, "Load every template, scene and table and report errors");
    app.add_flag("--autoplay", o.autoplay, "Headless: a bot plays through taps and the on-screen buttons");
    // The range syntax is checked later, by ParseLevelRange when the bot starts.
    app.add_option("--levels", o.levels, "Levels the bot plays, e.g. 1-5 (default: all)")
        ->check(NotEmpty("a level or a range of levels"));
    // This flag writes a static of ADManager instead of a field of AppOptions, so main has nothing
    // to pass on.
    app.add_flag("--show-ad", game::ADManager::showAdOnStart,
                 "Show a rewarded video as soon as one has loaded");
    app.add_flag("--analytics-dump", o.analyticsDump,
                 "Print the analytics events waiting to be sent, oldest first");
    auto* quiet = app.add_flag("-q,--quiet", o.quiet, "Log errors only");
    app.add_flag(
           "-v,--verbose", o.verbose,
           "Log info and debug lines too (default: warnings and errors; SPDLOG_LEVEL also sets the level)")
        ->excludes(quiet);
    app.set_version_flag("--version", "shardfall " SHARDFALL_VERSION);
}

}  // namespace

int ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Shardfall: cannons, lasers and falling shards"};
    app.footer(
        "With no display (DISPLAY and WAYLAND_DISPLAY unset) the game plays its levels headless.\n"
        "Saved progress: $XDG_DATA_HOME/shardfall, or ~/.local/share/shardfall when XDG_DATA_HOME\n"
        "is unset, empty or relative.\n"
        "Exit codes: 0 done, 1 a failure while running, 2 a usage error.");
    std::string taps;
    AddOptions(app, options, taps);
    try {
        // Help and version requests arrive as exceptions that also derive from ParseError. Their
        // handlers must come first, or --help would exit with 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "shardfall: %s\nRun with --help for more information.\n", e.what());
        // CLI11 has its own exit code for each kind of error; returning kExitUsage keeps to the
        // codes listed in the footer.
        return kExitUsage;
    }
    // The values alone cannot tell: --seed 12345 equals the default, and --taps "" leaves an empty
    // list.
    options.seedGiven = app.count("--seed") > 0;
    options.tapsGiven = app.count("--taps") > 0;
    if (const std::string error = ParseTaps(taps, options.taps); !error.empty()) {
        std::fprintf(stderr, "shardfall: %s\nRun with --help for more information.\n", error.c_str());
        return kExitUsage;
    }
    if (!options.dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(options.dataDir, ec);
        // From /tmp, "x/../data" becomes "/tmp/data". If the absolute path cannot be found, the
        // text stays as typed.
        if (!ec) options.dataDir = dir.lexically_normal().string();
        // A folder that does not exist yet is accepted; only an existing path of another kind is
        // refused.
        if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "shardfall: --data-dir: %s is not a folder\n", options.dataDir.c_str());
            return kExitUsage;
        }
    }
    return -1;
}
