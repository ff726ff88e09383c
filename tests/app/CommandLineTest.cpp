// The shardfall executable's command line: every flag with good, bad and edge values, checked by
// running the game and reading its exit code, stdout and stderr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the game with `args` ("{tmp}" stands for a fresh folder) and `env` added to an environment
// with no display, no log level and the saves under the fresh folder.
GameRun RunGame(std::vector<std::string> args, const std::vector<std::string>& env, const fs::path& tmp,
                const fs::path& exe = SHARDFALL_EXE) {
    for (auto& a : args)
        for (std::size_t at; (at = a.find("{tmp}")) != std::string::npos;) a.replace(at, 5, tmp.string());
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
            v.starts_with("SPDLOG_LEVEL=") || v.starts_with("XDG_DATA_HOME="))
            continue;
        vars.push_back(v);
    }
    vars.push_back("XDG_DATA_HOME=" + (tmp / "xdg").string());
    vars.push_back("SDL_VIDEODRIVER=offscreen");
    vars.push_back("SDL_AUDIODRIVER=dummy");
    vars.insert(vars.end(), env.begin(), env.end());

    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    const fs::path out = tmp / "stdout.txt", err = tmp / "stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GameRun run;
    if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string inOut;  // stdout contains this (empty: anything)
    std::string inErr;  // stderr contains this
    std::string notInErr = "";
    std::vector<std::string> env = {};
};

// Test names say the case; gtest would print the bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The quickest level run: level 1, no taps, the 4 s it takes to settle.
const std::vector<std::string> kLevel1 = {"--headless", "--taps", "", "--level", "1"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Case kCases[] = {
    // Help, version, unknown options.
    {"Help", {"--help"}, 0, "--data-dir", ""},
    {"HelpShowsTheDataFolder", {"--help"}, 0, "/xdg/shardfall", ""},
    {"HelpShowsTheAssetRoot", {"--help"}, 0, "assets", ""},
    {"Version", {"--version"}, 0, "shardfall 0.", ""},
    {"UnknownOption", {"--bogus"}, 2, "", "--bogus"},
    {"StrayArgument", {"level1"}, 2, "", "level1"},
    // --frames: a count from 0 to an hour of frames.
    {"FramesGood", {"--headless", "--frames", "3"}, 0, "\"frames\":3", ""},
    {"FramesZero", {"--headless", "--frames", "0"}, 0, "\"frames\":0", ""},
    {"FramesOverAnHour", {"--headless", "--frames", "216001"}, 2, "", "frame count"},
    {"FramesNegative", {"--headless", "--frames", "-1"}, 2, "", "frame count"},
    {"FramesHuge", {"--headless", "--frames", "1e30"}, 2, "", "frame count"},
    {"FramesText", {"--headless", "--frames", "many"}, 2, "", "frame count"},
    {"FramesMissingValue", {"--headless", "--frames"}, 2, "", "--frames"},
    // --level: 0 is the saved level; beyond the table is refused alike in every mode.
    {"LevelGood", kLevel1, 0, "\"level\":1", ""},
    {"LevelLast", {"--headless", "--taps", "", "--level", "60"}, 0, "\"level\":60", ""},
    {"LevelZeroIsTheSavedOne", {"--headless", "--taps", "", "--level", "0"}, 0, "\"level\":1", ""},
    {"LevelBeyondTheTable", {"--headless", "--level", "61"}, 2, "", "levels 1 to 60"},
    {"LevelBeyondTheTableScreenshot",
     {"--screenshot", "{tmp}/a.png", "--level", "99"},
     2,
     "",
     "levels 1 to 60"},
    {"LevelBeyondTheTableNoDisplay", {"--level", "99"}, 2, "", "levels 1 to 60"},
    {"LevelNegative", {"--headless", "--level", "-1"}, 2, "", "level number"},
    {"LevelOverflow", {"--headless", "--level", "99999999999"}, 2, "", "level number"},
    {"LevelText", {"--headless", "--level", "two"}, 2, "", "level number"},
    // --taps: seconds from 0 to an hour; "" is no taps.
    {"TapsGood", {"--headless", "--level", "1", "--taps", "0.5,1.0"}, 0, "\"level\":1", ""},
    {"TapsEmptyIsNoTaps", kLevel1, 0, "\"bulletsLeft\":20", ""},
    {"TapsHuge", {"--headless", "--taps", "1e30"}, 2, "", "\"1e30\""},
    {"TapsOverAnHour", {"--headless", "--taps", "3600.5"}, 2, "", "from 0 to 3600"},
    {"TapsNegative", {"--headless", "--taps", "0.5,-1"}, 2, "", "\"-1\""},
    {"TapsNotANumber", {"--headless", "--taps", "nan"}, 2, "", "\"nan\""},
    {"TapsInfinite", {"--headless", "--taps", "inf"}, 2, "", "\"inf\""},
    {"TapsEmptyItem", {"--headless", "--taps", "1,,2"}, 2, "", "got \"\""},
    {"TapsOtherSeparator", {"--headless", "--taps", "1;2"}, 2, "", "\"1;2\""},
    // --seed: any 32-bit value.
    {"SeedZero", With(kLevel1, {"--seed", "0"}), 0, "\"level\":1", ""},
    {"SeedLargest", With(kLevel1, {"--seed", "4294967295"}), 0, "\"level\":1", ""},
    {"SeedTooLarge", {"--headless", "--seed", "4294967296"}, 2, "", "seed"},
    {"SeedNegative", {"--headless", "--seed", "-1"}, 2, "", "seed"},
    // --data-dir: a folder, made when missing; never empty.
    {"DataDirNew", With(kLevel1, {"--data-dir", "{tmp}/saves/new"}), 0, "\"level\":1", ""},
    {"DataDirEmpty", {"--headless", "--data-dir", ""}, 2, "", "--data-dir"},
    {"DataDirIsAFile", {"--headless", "--data-dir", SHARDFALL_EXE}, 2, "", "is not a folder"},
    // --assets: an existing folder; one without the game's content is a runtime failure.
    {"AssetsMissing", {"--headless", "--assets", "{tmp}/nowhere"}, 2, "", "--assets"},
    {"AssetsEmpty", {"--headless", "--assets", ""}, 2, "", "--assets"},
    {"AssetsWithoutContent", With(kLevel1, {"--assets", "{tmp}"}), 1, "", "level table"},
    // --scene.
    {"SceneEmpty", {"--headless", "--scene", ""}, 2, "", "scene name"},
    {"SceneUnknown", {"--headless", "--scene", "NoSuchScene"}, 1, "could not be loaded", ""},
    // --screenshot: a level too says what it wrote; an unwritable file fails at run time.
    {"ScreenshotLevel", {"--screenshot", "{tmp}/shot.png", "--level", "2", "--frames", "2"}, 0, "wrote", ""},
    {"ScreenshotEmpty", {"--screenshot", ""}, 2, "", "file name"},
    {"ScreenshotUnwritable",
     {"--screenshot", "{tmp}/no/such/folder/x.png", "--frames", "1"},
     1,
     "",
     "could not write"},
    // --json and the table: piped output is JSON lines that say what was needed.
    {"JsonSaysThePercentNeeded", With(kLevel1, {"--json"}), 0, "\"percentNeeded\":", ""},
    // Logging: quiet by default, --verbose and SPDLOG_LEVEL show debug lines, --quiet hides notices.
    {"DefaultHidesDebugChatter", kLevel1, 0, "", "", "configIndex"},
    {"VerboseShowsDebugLines", With(kLevel1, {"--verbose"}), 0, "", "configIndex"},
    {"SpdlogLevelIsHonoured", kLevel1, 0, "", "configIndex", "", {"SPDLOG_LEVEL=debug"}},
    {"SpdlogLevelForOurLogger",
     kLevel1,
     0,
     "",
     "configIndex",
     "",
     {"SPDLOG_LEVEL=other=off,shardfall=debug"}},
    {"SpdlogLevelUnknown", kLevel1, 0, "\"level\":1", "unknown level \"loud\"", "", {"SPDLOG_LEVEL=loud"}},
    {"QuietBeatsSpdlogLevel", With(kLevel1, {"--quiet"}), 0, "", "", "configIndex", {"SPDLOG_LEVEL=debug"}},
    {"QuietAndVerbose", {"--quiet", "--verbose"}, 2, "", "excludes"},
    // No display: one notice, then every level headless with a report line each.
    {"NoDisplayABotPlays", {"--levels", "1-2"}, 0, "\"level\":2", "no display found"},
    {"NoDisplayPlaysTheLevelAsked", {"--level", "2"}, 0, "\"level\":2", "no display found"},
    {"NoDisplayQuiet", {"--quiet", "--level", "2"}, 0, "\"level\":2", "", "no display"},
    // The content check (the house ads' clips through the video module too).
    {"CheckContent", {"--check-content"}, 0, "0 errors", ""},
    // A level run loads no module, nor FFmpeg, libcurl, OpenSSL or epoxy behind them (the loader
    // lists what it maps).
    {"LevelLoadsNoVideoLibraries", kLevel1, 0, "\"level\":1", "", "libavcodec", {"LD_DEBUG=files"}},
    {"LevelLoadsNoHttpLibraries", kLevel1, 0, "\"level\":1", "", "libcurl", {"LD_DEBUG=files"}},
    {"LevelLoadsNoCryptoLibraries", kLevel1, 0, "\"level\":1", "", "libcrypto", {"LD_DEBUG=files"}},
    {"LevelLoadsNoGlLibraries", kLevel1, 0, "\"level\":1", "", "libepoxy", {"LD_DEBUG=files"}},
};

class CommandLineTest : public ::testing::TestWithParam<Case> {
  protected:
    CommandLineTest() {
        std::string pattern = (fs::temp_directory_path() / "shardfall-cli-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        tmp_ = pattern;
    }
    ~CommandLineTest() override {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
    fs::path tmp_;
};

TEST_P(CommandLineTest, ExitCodeAndOutput) {
    const Case& c = GetParam();
    const GameRun run = RunGame(c.args, c.env, tmp_);
    const std::string shown = "\n--- stdout:\n" + run.out + "--- stderr:\n" + run.err;
    EXPECT_EQ(run.code, c.code) << shown;
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << "stdout lacks \"" << c.inOut << "\"" << shown;
    EXPECT_NE(run.err.find(c.inErr), std::string::npos) << "stderr lacks \"" << c.inErr << "\"" << shown;
    if (!c.notInErr.empty()) {
        EXPECT_EQ(run.err.find(c.notInErr), std::string::npos)
            << "stderr has \"" << c.notInErr << "\"" << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The modules are looked for beside the executable only: a copy of the game in a folder without
// them names the missing module, skips the ad it cannot play and keeps running.
TEST_F(CommandLineTest, WithoutTheVideoModuleTheAdIsSkippedAndTheGameRuns) {
    const fs::path alone = tmp_ / "alone" / "shardfall";
    fs::create_directories(alone.parent_path());
    std::error_code ec;
    fs::create_hard_link(SHARDFALL_EXE, alone, ec);
    if (ec) fs::copy_file(SHARDFALL_EXE, alone);
    ASSERT_TRUE(fs::exists(fs::path(SHARDFALL_EXE).parent_path() / "libshardfall_video.so"))
        << "the build puts the module beside the game";

    const GameRun check = RunGame({"--check-content"}, {}, tmp_, alone);
    EXPECT_EQ(check.code, 1) << check.out;
    EXPECT_NE(check.out.find("Ads/HouseRewarded.webm: the module " + (alone.parent_path() / "").string() +
                             "libshardfall_video.so cannot be loaded"),
              std::string::npos)
        << check.out;

    const GameRun ad =
        RunGame({"--headless", "--show-ad", "--frames", "260", "--data-dir", "{tmp}/data"}, {}, tmp_, alone);
    EXPECT_EQ(ad.code, 0) << ad.err;
    EXPECT_NE(ad.err.find("the ad's clip cannot be played: the module"), std::string::npos) << ad.err;
    EXPECT_NE(ad.out.find("\"frames\":260"), std::string::npos) << ad.out;

    // Drawing needs the GL module: without it the window is refused with the reason.
    const GameRun shot = RunGame({"--screenshot", "{tmp}/shot.png", "--frames", "1"}, {}, tmp_, alone);
    EXPECT_EQ(shot.code, 1) << shot.err;
    EXPECT_NE(shot.err.find("no GL: the module " + (alone.parent_path() / "").string() +
                            "libshardfall_gl.so cannot be loaded"),
              std::string::npos)
        << shot.err;
}

}  // namespace
