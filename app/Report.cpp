/*
 * Turns finished attempts into text, as JSON lines or as a fixed-width table. A caller picks the
 * style with ChooseReportStyle and hands it to PrintAttempts with the whole list. The bot also
 * calls AttemptJson directly to print each line as its attempt ends, so both routes share one
 * format.
 */
#include "Report.hpp"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstddef>

ReportStyle ChooseReportStyle(bool json, std::FILE* out) {
    if (json) return ReportStyle::Json;
    return isatty(fileno(out)) ? ReportStyle::Table : ReportStyle::Json;
}

std::string AttemptJson(const AttemptReport& a) {
    nlohmann::json j;
    j["level"] = a.level;
    // An error object holds just level and error, so a reader must look for "error" before using
    // the other keys.
    if (a.outcome == "error") {
        j["error"] = a.error;
        return j.dump();
    }
    j["outcome"] = a.outcome;
    j["cleared"] = a.cleared();
    j["percent"] = a.percent;
    j["percentNeeded"] = a.percentNeeded;
    j["bulletsLeft"] = a.bulletsLeft;
    j["points"] = a.points;
    j["retries"] = a.retries;
    j["seconds"] = a.seconds;
    j["piecesMade"] = a.piecesMade;
    j["frames"] = a.frames;
    return j.dump();
}

void PrintAttempts(const std::vector<AttemptReport>& attempts, ReportStyle style, std::FILE* out) {
    if (style == ReportStyle::Json) {
        for (const auto& a : attempts) std::fprintf(out, "%s\n", AttemptJson(a).c_str());
        std::fflush(out);
        return;
    }
    std::fprintf(out, "%-5s  %-14s  %7s  %6s  %7s  %6s  %7s  %6s\n", "Level", "Outcome", "Cleared", "Needed",
                 "Bullets", "Points", "Retries", "Time");
    std::size_t cleared = 0;
    for (const auto& a : attempts) {
        if (a.outcome == "error") {
            std::fprintf(out, "%5d  error: %s\n", a.level, a.error.c_str());
            // Error rows still count in the total: one cleared level and one error print "1 of 2
            // levels cleared".
            continue;
        }
        cleared += a.cleared() ? 1 : 0;
        std::fprintf(out, "%5d  %-14s  %6d%%  %5d%%  %7d  %6d  %7d  %5.1fs\n", a.level, a.outcome.c_str(),
                     a.percent, a.percentNeeded, a.bulletsLeft, a.points, a.retries, a.seconds);
    }
    std::fprintf(out, "%zu of %zu level%s cleared\n", cleared, attempts.size(),
                 attempts.size() == 1 ? "" : "s");
    std::fflush(out);
}
