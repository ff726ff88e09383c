#include "Autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "AppOptions.hpp"
#include "Report.hpp"
#include "engine/core/Engine.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudButtons.hpp"

namespace {

using game::hud::HudButtons;

// A tap every 0.45 s while bullets are left; a press waits this long for the screen to answer.
constexpr double kTapEvery = 0.45;
constexpr double kAfterPress = 0.25;
// Gives up on a level that still is not left after this much game time (a level that cannot be
// cleared would otherwise keep the bot busy for ever).
constexpr double kLevelTimeLimit = 900;

bool ParseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return true;
}

class Bot {
  public:
    Bot(engine::Engine& e, LevelRange range, ReportStyle style) : e_(e), range_(range), style_(style) {}

    const std::vector<AttemptReport>& attempts() const { return attempts_; }

    int Run() {
        const game::GameStartResult start = game::GameStart::Open(range_.first);
        if (!start.ok) return Fail(start.error);
        e_.Frame();
        if (const std::string error = game::GameStart::LevelError(); !error.empty()) return Fail(error);
        range_.last = std::min(range_.last, game::LaserManager::instance->levelMax);
        levelStart_ = Now();
        BeginAttempt();
        while (true) {
            const game::LaserManager* lm = game::LaserManager::instance;
            if (!lm) return Fail("the game manager is gone");
            if (Now() - levelStart_ > kLevelTimeLimit) {
                Report("stuck");
                return 1;
            }
            Act(*lm);
            e_.Frame();
            if (finished_) return 0;
        }
    }

  private:
    double Now() { return e_.clock().time; }

    int Fail(const std::string& error) {
        AttemptReport a;
        a.level = range_.first;
        a.outcome = "error";
        a.error = error;
        Add(a);
        return 1;
    }

    // Lines go out as they happen; a table waits for the last attempt.
    void Add(const AttemptReport& a) {
        attempts_.push_back(a);
        if (style_ == ReportStyle::Json) {
            std::printf("%s\n", AttemptJson(a).c_str());
            std::fflush(stdout);
        }
    }

    void BeginAttempt() {
        attemptStart_ = Now();
        nextTap_ = Now() + 0.5;
    }

    void Report(const char* outcome) {
        const game::LaserManager* lm = game::LaserManager::instance;
        const game::LevelConfig* cfg = game::LevelConfig::instance;
        AttemptReport a;
        a.level = lm ? lm->level : 0;
        a.outcome = outcome;
        a.percent = lm ? lm->GetPercent() : 0;
        a.percentNeeded = cfg ? cfg->complitePercent : 0;
        a.bulletsLeft = cfg ? cfg->BulletNum() : 0;
        a.points = lm ? lm->pointSum : 0;
        a.retries = lm ? lm->reTryTime : 0;
        a.piecesMade = lm ? lm->piecesMade : 0;
        a.seconds = std::round((Now() - attemptStart_) * 100) / 100;
        a.frames = e_.clock().frameCount;
        Add(a);
    }

    bool Press(engine::GameObject* button) {
        if (!HudButtons::IsUp(button)) return false;
        const auto at = HudButtons::ScreenPoint(*button);
        if (!at) return false;
        game::GameStart::Tap(at->x, at->y);
        busyUntil_ = Now() + kAfterPress;
        return true;
    }

    // After a press that starts a new level or attempt: the next line starts here.
    void AfterLevelStart(int previousLevel) {
        const game::LaserManager* lm = game::LaserManager::instance;
        const int level = lm ? lm->level : 0;
        if (level != previousLevel) {
            levelStart_ = Now();
            // Past the last level of the range, or round to level 1 again.
            if (level > range_.last || level < previousLevel) finished_ = true;
        }
        BeginAttempt();
    }

    void Act(const game::LaserManager& lm) {
        if (Now() < busyUntil_) return;
        const HudButtons b = buttons_.Find();
        // A video ad over the game takes every tap: watch it, then close it.
        if (b.adPlaying) {
            Press(b.adClose);
            return;
        }
        const int level = lm.level;
        // A press that ends the attempt reports it once, however often it has to be pressed.
        const auto end = [&](engine::GameObject* button, const char* outcome) {
            if (!Press(button)) return false;
            if (pendingStart_ < 0) {
                Report(outcome);
                pendingStart_ = level;
            }
            return true;
        };
        if (end(b.next, "cleared") || end(b.skip, "skipped")) return;
        // Offer first: a fresh set of bullets; after that, the plain retry.
        if (Press(b.bulletVideo)) return;
        if (end(b.retry, "failed")) return;
        if (pendingStart_ >= 0) {
            AfterLevelStart(pendingStart_);
            pendingStart_ = -1;
        }
        if (Press(b.burst)) return;
        const game::LevelConfig* cfg = game::LevelConfig::instance;
        if (!cfg || cfg->BulletNum() <= 0 || lm.IsPercentComplite() || lm.IsEnergyShooting()) return;
        if (Now() >= nextTap_) {
            // The middle of the screen: the shoot panel, with no HUD button there during play.
            game::GameStart::Tap(360, 640);
            nextTap_ = Now() + kTapEvery;
        }
    }

    engine::Engine& e_;
    game::hud::HudButtonsFinder buttons_;
    LevelRange range_;
    ReportStyle style_;
    std::vector<AttemptReport> attempts_;
    double attemptStart_ = 0, levelStart_ = 0, nextTap_ = 0, busyUntil_ = 0;
    int pendingStart_ = -1;
    bool finished_ = false;
};

}  // namespace

std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error) {
    LevelRange r;
    const auto dash = text.find('-');
    const bool ok = dash == std::string::npos
                        ? ParseInt(text, r.first) && (r.last = r.first, true)
                        : ParseInt(text.substr(0, dash), r.first) && ParseInt(text.substr(dash + 1), r.last);
    if (!ok || r.first < 1 || r.last < r.first) {
        error = "expected a level or a range of levels like 1-5, got \"" + text + "\"";
        return std::nullopt;
    }
    return r;
}

int RunAutoplay(const AppOptions& options) {
    std::string error;
    LevelRange range{1, 1 << 20};
    if (!options.levels.empty()) {
        const auto parsed = ParseLevelRange(options.levels, error);
        if (!parsed) {
            std::fprintf(stderr, "--levels: %s\n", error.c_str());
            return 2;
        }
        range = *parsed;
    } else if (options.level > 0) {
        range = {options.level, options.level};
    }

    // A bot's clears must not move the player's saved level: without --data-dir it plays on a
    // store of its own that goes when it ends.
    std::filesystem::path scratch;
    if (options.dataDir.empty()) {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "shardfall-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "autoplay: no scratch folder for its saved settings; pass --data-dir\n");
            return 1;
        }
        scratch = pattern;
        engine::KeyValueStore::SetDataDir(scratch);
    }

    int code = 0;
    {
        const std::unique_ptr<engine::EngineHost> host = OpenHeadless(options);
        engine::Engine& e = host->engine();
        const ReportStyle style = ChooseReportStyle(options.json);
        Bot bot(e, range, style);
        code = bot.Run();
        if (style == ReportStyle::Table) PrintAttempts(bot.attempts(), style);
    }
    if (!scratch.empty()) {
        engine::KeyValueStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}
