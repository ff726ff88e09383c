#pragma once
// How headless level attempts are reported: a short table for a person at a terminal, one JSON
// line per attempt for scripts (when stdout is not a terminal, or with --json).
#include <cstdio>
#include <string>
#include <vector>

struct AttemptReport {
    int level = 0;
    std::string outcome;    // "cleared", "out of bullets", "not cleared" (time ran out) or "error"
    std::string error;      // why the level could not be played; set with outcome "error"
    int percent = 0;        // share of the target area cleared
    int percentNeeded = 0;  // the level's completion percentage
    int bulletsLeft = 0;
    int points = 0;
    int retries = 0;
    double seconds = 0;  // game time played
    int piecesMade = 0;
    long long frames = 0;

    bool cleared() const { return outcome == "cleared"; }
};

enum class ReportStyle { Table, Json };

// Json when asked for or when `out` is not a terminal; Table otherwise.
ReportStyle ChooseReportStyle(bool json, std::FILE* out = stdout);

// One JSON object per attempt, one a line.
std::string AttemptJson(const AttemptReport& attempt);

// Prints every attempt in the chosen style: for a table, a heading, a row per attempt and a line
// of totals.
void PrintAttempts(const std::vector<AttemptReport>& attempts, ReportStyle style, std::FILE* out = stdout);
