/*
 * Checks the analytics code from event names and parameters to the queue of the engine's
 * Analytics. RecordingSink stands at the end of the LogEvent path and keeps what would be sent, so
 * the mapping of parameters can be compared directly. The other tests use the real components on
 * game objects: PlayDataManager for level times, and AnalyticsManager with LaserManager for queued
 * events and the tracking state. AnalyticsManager sets its instance on its first frame, so the
 * tests run a frame before they use it.
 */
#include <gtest/gtest.h>

#include "../gameplay/GameplayFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/sdk/Analytics.hpp"
#include "game/analytics/AnalyticsManager.hpp"
#include "game/analytics/PlayDataManager.hpp"
#include "game/analytics/VizUvurAnalytics.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace {

using game::PlayerEvent;

// A sink that keeps what it is handed, and swallows one event of the test's choosing.
class RecordingSink final : public game::VizUvurAnalytics {
  public:
    // An empty par means the event was sent without parameters, which differs from an empty
    // record.
    struct Sent {
        std::string name;
        std::optional<Record> par;
    };
    std::vector<Sent> sent;
    // None matches no event logged here, so everything passes until a test sets this.
    PlayerEvent swallow = PlayerEvent::None;
    // Counts swallowed events too, which shows that the check runs before the decision to send.
    int checks = 0;

  protected:
    // Returning true stops the event before Send; LogEvent hands over the pairs as separate names
    // and values.
    bool CheckDefaultEvent(PlayerEvent name, PlayerEvent, int, PlayerEvent, int, PlayerEvent param3,
                           int value3) override {
        ++checks;
        EXPECT_TRUE(param3 != PlayerEvent::None || value3 == 0) << "unused pairs come as None, 0";
        return name == swallow;
    }
    void Send(const std::string& name, const std::optional<Record>& par) override {
        sent.push_back({name, par});
    }
};

class AnalyticsTest : public GameplayTest {};

TEST_F(AnalyticsTest, LogEventMapsPairsByParameterName) {
    auto& sink = engine::GameObject::Create("Sink").AddComponent<RecordingSink>();
    using Record = game::VizUvurAnalytics::Record;

    sink.LogEvent(PlayerEvent::Retry, PlayerEvent::Retry_Level, 7);
    // The same parameter twice: the record is keyed by name, so the later value 4 replaces 3.
    sink.LogEvent(PlayerEvent::LevelClear, PlayerEvent::LevelClear_Level, 3, PlayerEvent::LevelClear_Level,
                  4);
    // NOPar gives no record at all, and its value is dropped.
    sink.LogEvent(PlayerEvent::EnterGame, PlayerEvent::NOPar, 0);
    sink.LogEvent(PlayerEvent::LevelClear, PlayerEvent::LevelClear_Level, 9, PlayerEvent::LevelClear_Time, 30,
                  PlayerEvent::LevelClear_IsFirstPlay, 1);
    sink.swallow = PlayerEvent::RewardADShowEnd;
    sink.LogEvent(PlayerEvent::RewardADShowEnd, PlayerEvent::RewardADType, 2);

    // Five events were logged and checked, but the swallowed one never reached Send.
    ASSERT_EQ(sink.sent.size(), 4u);
    EXPECT_EQ(sink.checks, 5);
    EXPECT_EQ(sink.sent[0].name, "Retry");
    EXPECT_EQ(sink.sent[0].par, (Record{{"Retry_Level", 7}}));
    EXPECT_EQ(sink.sent[1].name, "LevelClear");
    EXPECT_EQ(sink.sent[1].par, (Record{{"LevelClear_Level", 4}}));
    EXPECT_EQ(sink.sent[2].name, "EnterGame");
    EXPECT_FALSE(sink.sent[2].par.has_value());
    EXPECT_EQ(sink.sent[3].par,
              (Record{{"LevelClear_Level", 9}, {"LevelClear_Time", 30}, {"LevelClear_IsFirstPlay", 1}}));
}

TEST_F(AnalyticsTest, EventNamesAreTheMembersNames) {
    EXPECT_EQ(game::ToString(PlayerEvent::None), "None");
    EXPECT_EQ(game::ToString(PlayerEvent::LevelClear7MoreTime), "LevelClear7MoreTime");
    EXPECT_EQ(game::ToString(PlayerEvent::Retry_Level), "Retry_Level");
    EXPECT_EQ(game::ToString(PlayerEvent::ShowSkipUI), "ShowSkipUI");
    // Pins the number of this member; the next value, 39, has no name and gives an empty string.
    EXPECT_EQ(static_cast<int>(PlayerEvent::ShowSkipUI), 38);
    EXPECT_EQ(game::ToString(static_cast<PlayerEvent>(39)), "");
}

TEST_F(AnalyticsTest, LevelTimeCountsWholeSecondsOfRunTime) {
    auto& pd = engine::GameObject::Create("PlayData").AddComponent<game::PlayDataManager>();
    EXPECT_EQ(game::PlayDataManager::Instance, &pd);
    engine().Frame(10.2f);
    pd.SaveLevelStartTime();
    EXPECT_EQ(pd.LevelStartTime, 10);
    // Run time goes from 10.2 to 100.9 seconds. Both ends are cut to whole seconds; rounding to
    // the nearest would give 101 - 10 = 91.
    engine().Frame(90.7f);
    EXPECT_EQ(pd.GetLevelCompliteDeltaTime(), 90);  // 100 - 10
}

TEST_F(AnalyticsTest, MovingOnQueuesTheLevelClearWithTheClearCountBeforeItRises) {
    engine::GameObject::Create("Analytics").AddComponent<game::AnalyticsManager>();
    auto& lm = engine::GameObject::Create("GameManager").AddComponent<game::LaserManager>();
    Frames(1);
    ASSERT_NE(game::AnalyticsManager::instance, nullptr);
    lm.Next(false);  // level 1 -> 2
    // Jumps to the last level so that a single Next wraps round to level 1.
    lm.level = lm.levelMax;
    lm.Next(false);  // the last level -> 1, a pass completed
    EXPECT_EQ(lm.levelClearTime, 1);
    lm.Next(false);

    const auto queued = engine::sdk::Analytics::QueuedEvents();
    ASSERT_EQ(queued.size(), 3u);
    // The payload is URL-encoded: %3D is an equals sign and %2C a comma, so the first event below
    // reads lv=1,time=0.
    const std::string last = "lv%3D" + std::to_string(lm.levelMax) + "%2Ctime%3D0";
    EXPECT_NE(queued[0].find("e_c=levelClearTime&e_a=lv%3D1%2Ctime%3D0"), std::string::npos) << queued[0];
    EXPECT_NE(queued[1].find("e_a=" + last), std::string::npos) << queued[1];
    // The wrap raised levelClearTime to 1 only after the second event was queued, so this third
    // event is the first to carry it.
    EXPECT_NE(queued[2].find("e_a=lv%3D1%2Ctime%3D1"), std::string::npos) << queued[2];

    // New events join the end of the queue, so the loading event is its last entry.
    game::AnalyticsManager::instance->Logining();
    EXPECT_NE(engine::sdk::Analytics::QueuedEvents().back().find("e_c=Loading&e_a=num%3D0&e_v=0"),
              std::string::npos);
}

TEST_F(AnalyticsTest, TrackingRunsFromTheFirstFrameToDestruction) {
    auto& o = engine::GameObject::Create("Analytics");
    auto& am = o.AddComponent<game::AnalyticsManager>();
    EXPECT_EQ(game::AnalyticsManager::instance, nullptr) << "set on the first frame, not at creation";
    EXPECT_FALSE(engine::sdk::Analytics::tracking());
    Frames(1);
    EXPECT_TRUE(log_.Contains("start...!!!!!!!!!!"));
    EXPECT_TRUE(engine::sdk::Analytics::tracking());
    // Stops the test here if there is no account, because the next lines dereference it.
    ASSERT_TRUE(am.account);
    EXPECT_EQ(am.account->id(), engine::sdk::Analytics::GetDeviceId());
    am.CompleteLv(12);
    EXPECT_EQ(am.account->level(), 12);
    engine::Destroy(&o);
    // The frame lets the destruction take effect, which ends tracking and clears the instance.
    Frames(1);
    EXPECT_FALSE(engine::sdk::Analytics::tracking());
    EXPECT_EQ(game::AnalyticsManager::instance, nullptr);
}

}  // namespace
