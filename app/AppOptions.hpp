#pragma once
// What the command line asked for. Parsed in CommandLine.cpp, read by the run modes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/EngineHost.hpp"

struct AppOptions {
    bool headless = false;
    int frames = 120;              // headless: frames to run when no level is played
    std::string assets;            // --assets DIR: resource root override
    std::string dataDir;           // --data-dir DIR: saved settings folder override
    std::string scene = "Splash";  // first scene
    std::string screenshot;        // --screenshot FILE: render the start scene headless and save a PNG
    int screenWidth = 720, screenHeight = 1280;  // --screen WxH: the screen of --screenshot
    std::uint32_t seed = 12345;  // headless runs and screenshots; a window seeds from the clock
    bool seedGiven = false;      // --seed given: the window uses it too
    int level = 0;               // --level N (0: the saved level)
    std::vector<float> taps;     // --taps 0.5,1.0: headless tap times in seconds
    bool tapsGiven = false;      // --taps given, even as "" (no taps): play a level
    bool checkContent = false;   // --check-content: load every template and scene, report errors
    bool analyticsDump = false;  // --analytics-dump: print the analytics events waiting to be sent
    bool autoplay = false;       // --autoplay: a headless bot plays through the real flow
    std::string levels;          // --levels A-B: the levels the bot plays (default: all)
    bool json = false;           // --json: JSON report lines even on a terminal
    bool quiet = false;          // --quiet: errors only on stderr
    bool verbose = false;        // --verbose: debug lines too
};

// Bounds of what the command line accepts: an hour of game time at 60 frames a second.
constexpr int kMaxFrames = 216000;
constexpr double kMaxTapSeconds = 3600;
constexpr std::size_t kMaxTaps = 10000;

// Exit codes: 0 done, 1 a runtime failure (content, files, display), 2 a usage error.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Fills `options` from the command line. Returns -1 to go on, else the exit code (0 after --help
// or --version, kExitUsage with a message on stderr for a usage error).
int ParseCommandLine(int argc, char** argv, AppOptions& options);

// Run modes; each returns the process exit code.
int RunHeadless(const AppOptions& options);
int RunWindowed(const AppOptions& options);
int RunScreenshot(const AppOptions& options);
int RunAutoplay(const AppOptions& options);  // Autoplay.cpp

// The one set-up of the runs with no window (HeadlessRun.cpp): a fixed seed and frame time, scene
// loads waited for, silent audio. OpenHeadless opens the game on it.
engine::HostOptions HeadlessHostOptions(const AppOptions& options);
std::unique_ptr<engine::EngineHost> OpenHeadless(const AppOptions& options);
