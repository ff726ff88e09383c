#pragma once
// What the command line asked for. Parsed in main.cpp, read by the run modes.
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    int frames = 120;               // headless: frames to run when no level is played
    std::string assets;             // --assets DIR: resource root override
    std::string dataDir;            // --data-dir DIR: saved settings folder override
    std::string scene = "LoginUI";  // first scene
    std::string screenshot;         // --screenshot FILE: render the start scene headless and save a PNG
    std::uint32_t seed = 12345;
    int level = 0;                  // --level N (0: the saved level)
    std::vector<float> taps;        // --taps 0.5,1.0: headless tap times in seconds
    bool checkContent = false;      // --check-content: load every template and scene, report errors
    bool autoplay = false;          // --autoplay: a headless bot plays through the real flow
    std::string levels;             // --levels A-B: the levels the bot plays (default: all)
};

// Run modes; each returns the process exit code.
int RunHeadless(const AppOptions& options);
int RunWindowed(const AppOptions& options);
int RunScreenshot(const AppOptions& options);
int RunAutoplay(const AppOptions& options);  // Autoplay.cpp
