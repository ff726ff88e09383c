#pragma once
// A headless bot that plays the real game flow: it taps on a schedule and presses the HUD's next,
// retry, offer and burst buttons through the pointer, like a player. One JSON line per attempt.
#include <optional>
#include <string>

struct LevelRange {
    int first = 0;
    int last = 0;
};

// "3" or "1-5"; none (with `error` set) for anything else.
std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error);
