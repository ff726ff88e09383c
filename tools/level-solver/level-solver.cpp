// Searches tap schedules for the levels of the level table and keeps the best winning one of each
// in the solutions file, with the bullets it needs and how often random casual play (taps 0.3 to
// 1.5 s apart) clears the level. Deterministic: fixed seed, fixed frame time, seeded search.
//
//   level-solver solve [--levels 1-60] [--samples 40] [--solutions FILE]
//   level-solver check [--solutions FILE]      replays every stored solution and prints the table
#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "LevelPlay.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/data/DataManager.hpp"

namespace {

using nlohmann::json;

// Tap schedules are found or replayed by playing levels headless through levelplay::Play, which
// builds a fresh engine for each run. When solving, random schedules, single taps and Greedy all
// offer their results to Consider, which keeps one best win; the level's row then replaces its old
// one and the file is written at once, so an interrupted run keeps the levels already done. When
// checking, the stored taps are replayed and the template's hash is compared. Both start from
// LevelTable, and the data directory must be set before that creates the first engine.
struct LevelInfo {
    int level = 0;
    std::string templatePath;
};

// The engine lives only for this call, so it is gone before Play creates its own. Levels count
// from 1.
std::vector<LevelInfo> LevelTable() {
    engine::Engine e;
    std::vector<LevelInfo> out;
    const game::DataManager& data = game::DataManager::instance();
    for (int n = 1; n <= data.getStageNum(); ++n) out.push_back({n, data.getMapFilePath(n)});
    return out;
}

// bullets is what the game itself counted as spent in the winning play, not the length of taps.
struct Found {
    std::vector<float> taps;
    int bullets = 0;
};

// Taps fired before the clear: the rest of a winning schedule was never needed.
std::vector<float> FiredTaps(const std::vector<float>& taps, float clearedAt) {
    std::vector<float> out;
    // With taps at 0.5, 1.2 and 2.0 and a clear at 1.4, the first two stay.
    for (float t : taps)
        if (t <= clearedAt) out.push_back(t);
    return out;
}

void Consider(std::optional<Found>& best, const std::vector<float>& taps, const levelplay::PlayResult& r) {
    if (!r.cleared) return;
    Found f{FiredTaps(taps, r.clearedAt), r.bulletsUsed};
    // Fewer bullets win; on equal bullets the earlier last tap wins, so 3 bullets ending at 2.1 s
    // replace 3 ending at 2.4 s. The empty checks guard back(), which is undefined on an empty
    // vector.
    if (!best || f.bullets < best->bullets ||
        (f.bullets == best->bullets && !f.taps.empty() && !best->taps.empty() &&
         f.taps.back() < best->taps.back()))
        best = f;
}

// Rounds to hundredths, 1.234 to 1.23. The random and greedy searches round before they play, so
// the time stored is the time that won.
float Round2(float t) {
    return std::round(t * 100) / 100;
}

// Tap by tap, the next tap time that leaves the most cleared: a coarse pass over a cannon's whole
// sweep, then a fine one around the best. Ties go to the earlier tap.
std::optional<Found> Greedy(int level, int bullets, std::optional<Found> best, int& bestSeen) {
    std::vector<float> schedule;
    for (int k = 0; k < bullets; ++k) {
        // With a best of 3 bullets the search stops once two taps are fixed. The wins found before
        // this call therefore limit how deep it goes.
        if (best && static_cast<int>(schedule.size()) + 1 >= best->bullets) break;  // cannot do better
        const float from = schedule.empty() ? 0.0f : schedule.back();
        float bestT = -1;
        int bestPercent = -1;
        // Returns true only for a clear, which ends the whole search; Consider has seen that win
        // by then. Times not later than the last fixed tap are skipped without a play.
        auto tryAt = [&](float t) {
            if (t <= from) return false;
            std::vector<float> trial = schedule;
            trial.push_back(Round2(t));
            const auto r = levelplay::Play(level, trial);
            Consider(best, trial, r);
            if (r.cleared) return true;
            bestSeen = std::max(bestSeen, r.percent);
            if (r.percent > bestPercent) {
                bestPercent = r.percent;
                bestT = Round2(t);
            }
            return false;
        };
        // Covers 0.1 to 3.6 s after the last fixed tap.
        for (int i = 1; i <= 36; ++i)
            if (tryAt(from + 0.1f * static_cast<float>(i))) return best;
        // Copied because tryAt moves bestT during the fine pass, which must stay centred on one
        // time. From 1.2 it tries 1.12 to 1.28 in steps of 0.02 and skips 1.2 itself, already
        // played.
        const float coarse = bestT;
        for (int i = -4; i <= 4; ++i)
            if (i != 0 && tryAt(coarse + 0.02f * static_cast<float>(i))) return best;
        if (bestT < 0) return best;
        schedule.push_back(bestT);
    }
    return best;
}

json Solve(const LevelInfo& info, int samples) {
    json row;
    row["level"] = info.level;
    row["template"] = info.templatePath;
    row["hash"] = levelplay::FileHash(levelplay::TemplateFile(info.templatePath));
    // A play without taps shows whether the level starts and how many bullets it gives. If it does
    // not start, the row ends with an error and has no bullets field, so readers must check for
    // that.
    const auto probe = levelplay::Play(info.level, {});
    if (!probe.ok) {
        row["error"] = probe.error;
        return row;
    }
    const int bullets = probe.bulletsGiven;
    std::optional<Found> best;

    // Random casual play.
    std::mt19937 random(static_cast<std::uint32_t>(info.level) * 7919u + 17u);
    std::uniform_real_distribution<float> gap(0.3f, 1.5f);
    int wins = 0;
    for (int s = 0; s < samples; ++s) {
        std::vector<float> taps;
        float t = 0;
        // t keeps the unrounded sum, so rounding errors do not add up from tap to tap.
        for (int k = 0; k < bullets; ++k) taps.push_back(Round2(t += gap(random)));
        const auto r = levelplay::Play(info.level, taps);
        wins += r.cleared;
        Consider(best, taps, r);
    }

    // A single tap at any moment of the first cycles of the cannons' paths.
    bool singleTap = false;
    // Tries 0.15 to 4.5 s and stops at the first clear.
    for (int i = 1; i <= 30 && !singleTap; ++i) {
        const std::vector<float> taps{0.15f * static_cast<float>(i)};
        const auto r = levelplay::Play(info.level, taps);
        singleTap = r.cleared;
        Consider(best, taps, r);
    }

    int bestSeen = 0;
    best = Greedy(info.level, bullets, best, bestSeen);

    row["given"] = bullets;
    row["randomSamples"] = samples;
    // Kept to three decimals: 7 wins in 30 give 0.233. The double constant keeps the division from
    // being an integer one.
    row["randomClearShare"] = samples > 0 ? std::round(1000.0 * wins / samples) / 1000.0 : 0.0;
    row["singleTapClears"] = singleTap;
    if (best) {
        json taps = json::array();
        // Rounded again as a double, since the float 1.23 widened as it is would be written as
        // 1.2300000190734863.
        for (float t : best->taps) taps.push_back(std::round(static_cast<double>(t) * 100) / 100);
        row["taps"] = taps;
        row["bullets"] = best->bullets;
    } else {
        row["taps"] = json::array();
        // null marks a level that was searched without a win; PrintRow shows it as "-".
        row["bullets"] = nullptr;
        row["bestPercent"] = bestSeen;  // how far the search got
    }
    return row;
}

// A missing file and an unreadable one both give an empty list, so the first solve needs no file.
json ReadSolutions(const std::string& path) {
    std::ifstream in(path);
    if (!in) return json{{"levels", json::array()}};
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        std::fprintf(stderr, "%s: not readable JSON (%s); starting a new file\n", path.c_str(), e.what());
        return json{{"levels", json::array()}};
    }
}

// doc is a copy, so the sorting and the added fields do not reach the caller's document.
void WriteSolutions(const std::string& path, json doc) {
    auto& levels = doc["levels"];
    std::sort(levels.begin(), levels.end(),
              [](const json& a, const json& b) { return a.value("level", 0) < b.value("level", 0); });
    doc["seed"] = levelplay::kSeed;
    doc["frameTime"] = "1/60";
    std::ofstream out(path + ".tmp");
    out << doc.dump(1) << "\n";
    // Closing flushes the text before the rename puts it in place of the old file. A run stopped
    // in mid-write leaves the previous solutions whole.
    out.close();
    std::filesystem::rename(path + ".tmp", path);
}

void PrintHeader() {
    std::printf("%5s  %-22s %7s %6s %8s %6s  %s\n", "level", "template", "bullets", "given", "random",
                "1-tap", "result");
}

// Rows may lack fields, as those with an error do, so each read has a default. bullets can also be
// null, which get<int> would throw on.
void PrintRow(const json& row, const std::string& result) {
    const std::string bullets = row.contains("bullets") && row["bullets"].is_number()
                                    ? std::to_string(row["bullets"].get<int>())
                                    : "-";
    std::printf("%5d  %-22s %7s %6d %7.1f%% %6s  %s\n", row.value("level", 0),
                row.value("template", std::string()).c_str(), bullets.c_str(), row.value("given", 0),
                100.0 * row.value("randomClearShare", 0.0),
                row.value("singleTapClears", false) ? "yes" : "no", result.c_str());
    // Shows each level as soon as it is done, even when the output goes to a pipe.
    std::fflush(stdout);
}

// Both ends are included: "7" gives 7 to 7, "5-9" gives 5 to 9, and an empty text gives the whole
// table.
std::pair<int, int> ParseRange(const std::string& s, int max) {
    if (s.empty()) return {1, max};
    const auto dash = s.find('-');
    if (dash == std::string::npos) return {std::stoi(s), std::stoi(s)};
    return {std::stoi(s.substr(0, dash)), std::stoi(s.substr(dash + 1))};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Finds and checks winning tap schedules for the levels"};
    std::string solutions = std::string(SHARDFALL_SOURCE_DIR) + "/tools/level-solver/solutions.json";
    std::string range;
    int samples = 40;
    auto* solve = app.add_subcommand("solve", "search schedules and store the best");
    solve->add_option("--levels", range, "a level or a range, e.g. 7 or 1-60");
    solve->add_option("--samples", samples, "random casual schedules per level");
    auto* check = app.add_subcommand("check", "replay the stored solutions and print the table");
    for (auto* sub : {solve, check}) sub->add_option("--solutions", solutions, "the solutions file");
    // Exactly one subcommand must be given, so past the solve branch it can only be check.
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);

    engine::SetConsoleLogLevel(spdlog::level::off);
    const auto dataDir = std::filesystem::temp_directory_path() / "shardfall-solver";
    std::filesystem::create_directories(dataDir);
    engine::KeyValueStore::SetDataDir(dataDir);

    const auto table = LevelTable();
    json doc = ReadSolutions(solutions);
    PrintHeader();
    if (*solve) {
        const auto [first, last] = ParseRange(range, static_cast<int>(table.size()));
        for (const LevelInfo& info : table) {
            if (info.level < first || info.level > last) continue;
            json row = Solve(info, samples);
            auto& levels = doc["levels"];
            // Drops every older row of this level before the new one is added; rows of other
            // levels stay as they were.
            for (auto it = levels.begin(); it != levels.end();)
                it = it->value("level", 0) == info.level ? levels.erase(it) : it + 1;
            levels.push_back(row);
            WriteSolutions(solutions, doc);
            PrintRow(row,
                     row.contains("error")
                         ? row["error"].get<std::string>()
                         : (row["bullets"].is_number()
                                ? "solved"
                                : "UNSOLVED (best " + std::to_string(row.value("bestPercent", 0)) + "%)"));
        }
        return 0;
    }
    (void)check;
    int failures = 0;
    std::map<int, json> byLevel;
    // If a level has several rows, the last one counts.
    for (const auto& row : doc["levels"]) byLevel[row.value("level", 0)] = row;
    for (const LevelInfo& info : table) {
        auto it = byLevel.find(info.level);
        if (it == byLevel.end()) {
            ++failures;
            PrintRow(json{{"level", info.level}, {"template", info.templatePath}}, "NO SOLUTION");
            continue;
        }
        const json& row = it->second;
        const auto r = levelplay::Play(info.level, row.value("taps", std::vector<float>{}));
        // A replay that clears still fails the check when the template's bytes have changed,
        // because the stored bullets and clear share were measured on the earlier level.
        const bool same = row.value("hash", std::string()) ==
                          levelplay::FileHash(levelplay::TemplateFile(info.templatePath));
        const bool good = r.cleared && same;
        failures += !good;
        PrintRow(row, !same ? "LEVEL CHANGED"
                            : (r.cleared ? "clears" : "FAILS (" + std::to_string(r.percent) + "%)"));
    }
    return failures == 0 ? 0 : 1;
}
