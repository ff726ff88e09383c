// The analytics queue: bounded, durable across a killed writer, delivered once the collector
// answers.
#include "engine/sdk/AnalyticsQueue.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/sdk/Analytics.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"

namespace {

namespace fs = std::filesystem;
using engine::sdk::Analytics;
using engine::sdk::AnalyticsQueue;

class AnalyticsQueueTest : public EngineTest {
  protected:
    AnalyticsQueueTest() {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a string
        // that can be changed, and the result is read back from it.
        std::string pattern = (fs::temp_directory_path() / "shardfall-analytics-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        engine::KeyValueStore::SetDataDir(dir);
    }
    ~AnalyticsQueueTest() override {
        engine::KeyValueStore::SetDataDir({});
        // The overload with an error code does not throw, which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(AnalyticsQueueTest, TheOldestGoBeyondTheCapAndTheCountIsLogged) {
    std::string error;
    auto q = AnalyticsQueue::Open(dir / "q.sqlite", 3, error);
    ASSERT_TRUE(q) << error;
    // With room for 3, pushing e4 drops e1 and pushing e5 drops e2, leaving e3 to e5 and a dropped
    // count of 2.
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(q->Push(std::string("e").append(std::to_string(i))));
    EXPECT_EQ(q->size(), 3u);
    EXPECT_EQ(q->dropped(), 2u);
    const auto left = q->Peek(10);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].payload, "e3");
    EXPECT_EQ(left[2].payload, "e5");
    EXPECT_TRUE(log_.Contains("the oldest 1 dropped, 2 in all"));
    // Text that looks like SQL is only text.
    ASSERT_TRUE(q->Push("x'); DROP TABLE events; --"));
    // Peek returns the oldest first, so the event just pushed is at the back.
    EXPECT_EQ(q->Peek(10).back().payload, "x'); DROP TABLE events; --");

    std::ofstream(dir / "garbage.sqlite") << "this is not a database file at all, not even close.....";
    EXPECT_FALSE(AnalyticsQueue::Open(dir / "garbage.sqlite", 3, error));
    EXPECT_FALSE(error.empty());
}

// A writer is killed at a random moment: every event it was told was stored is there, and once
// a collector comes up all of them arrive, each once.
TEST_F(AnalyticsQueueTest, NothingAcknowledgedIsLostWhenTheWriterIsKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::string error;
        // The child opens its own queue after the fork, because an SQLite connection must not be
        // carried across one. The cap of 5000 is far above the 40 events the parent waits for.
        auto q = AnalyticsQueue::Open(dir / "analytics.sqlite", 5000, error);
        for (int i = 0; q && i < 100000; ++i) {
            if (!q->Push("?idsite=1&rec=1&e_c=kill&e_a=n%3D" + std::to_string(i))) break;
            // The number is sent only after Push has returned true. A kill between the two leaves
            // an event stored but not acknowledged, so the store may hold more than the parent
            // knows of, never less.
            if (write(fds[1], &i, sizeof i) != sizeof i) break;  // acknowledged
        }
        // Leaves without running destructors or exit handlers; the fixture's destructor would
        // otherwise delete the folder the parent still needs.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the reads after the kill would wait
    // forever instead of seeing the end of the pipe.
    close(fds[1]);
    std::set<int> acknowledged;
    int n = 0;
    while (acknowledged.size() < 40 && read(fds[0], &n, sizeof n) == sizeof n) acknowledged.insert(n);
    kill(child, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged.insert(n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Makes sure the kill really ended the child. Had it stopped by itself, for example after a
    // failed Push, the status would show a normal exit and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(acknowledged.size(), 40u);

    // The collector is down at first: nothing leaves the queue.
    LocalHttpServer collector;
    // The handler runs on the server's thread while the test reads the list, so both take this
    // lock.
    std::mutex m;
    std::vector<std::string> received;
    collector.server.Post("/matomo.php", [&](const httplib::Request& req, httplib::Response& res) {
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        std::lock_guard<std::mutex> lock(m);
        for (const auto& r : body["requests"]) received.push_back(r.get<std::string>());
        res.set_content(R"({"status":"success"})", "application/json");
    });
    // Nothing is expected to listen on port 1, so each delivery attempt fails and the events have
    // to stay.
    Analytics::Configure({"http://127.0.0.1:1/matomo.php", "1"});
    Analytics::StartTracking("APP", "channel");
    const std::size_t stored = Analytics::QueuedEvents().size();
    EXPECT_GE(stored, acknowledged.size());
    Frames(5);
    EXPECT_EQ(Analytics::QueuedEvents().size(), stored);
    EXPECT_TRUE(FramesUntil(engine(), [&] { return log_.Contains("analytics: delivery failed"); }));

    collector.Start();
    Analytics::Configure({collector.Url("/matomo.php"), "1"});
    ASSERT_TRUE(FramesUntil(
        engine(), [&] { return Analytics::QueuedEvents().empty(); }, 10));
    std::lock_guard<std::mutex> lock(m);
    // Equal counts here and no repeats below together mean that each stored event came in exactly
    // once.
    EXPECT_EQ(received.size(), stored);
    std::set<std::string> unique(received.begin(), received.end());
    EXPECT_EQ(unique.size(), received.size()) << "each event arrives once";
    for (int i : acknowledged)
        EXPECT_TRUE(unique.count("?idsite=1&rec=1&e_c=kill&e_a=n%3D" + std::to_string(i))) << "event " << i;
}

TEST_F(AnalyticsQueueTest, WithNoCollectorEventsStayQueued) {
    Analytics::StartTracking("APP", "channel");
    Analytics::OnEvent("levelClearTime", {{"lv", 5}, {"time", 0}});
    Frames(3);
    const auto queued = Analytics::QueuedEvents();
    ASSERT_EQ(queued.size(), 1u);
    // A search for the last match limited to position 0 is a test of the start of the string. The
    // site id is empty because nothing was configured, and the parameters "lv=5,time=0" appear
    // percent-encoded.
    EXPECT_EQ(
        queued[0].rfind("?idsite=&rec=1&apiv=1&_id=" + Analytics::GetDeviceId() +
                            "&e_c=levelClearTime&e_a=lv%3D5%2Ctime%3D0&dimension1=APP&dimension2=channel",
                        0),
        0u)
        << queued[0];
    Analytics::EndTracking();
    Analytics::OnEvent("late", {});
    // An event sent after EndTracking is not stored, while the one already waiting stays.
    EXPECT_EQ(Analytics::QueuedEvents().size(), 1u);
}

}  // namespace

namespace {

// Every run adds the uploader up front; a queue left by an earlier run still waits until this run
// starts tracking.
TEST_F(AnalyticsQueueTest, AQueueLeftByAnEarlierRunWaitsForTracking) {
    {
        // The inner block closes this queue before the engine opens the same file, as if an
        // earlier run had ended.
        std::string error;
        auto queue = AnalyticsQueue::Open(Analytics::QueueFile(), Analytics::kMaxQueued, error);
        ASSERT_TRUE(queue) << error;
        ASSERT_TRUE(queue->Push("?idsite=1&rec=1&e_c=old"));
    }
    engine().AddSystem<engine::sdk::AnalyticsUploader>();
    Analytics::Configure({"http://127.0.0.1:1/matomo.php", "1"});
    Frames(5);
    EXPECT_FALSE(log_.Contains("analytics: delivery failed")) << "nothing is sent before tracking starts";
    Analytics::StartTracking("APP", "channel");
    // The same frames that sent nothing before now lead to an attempt, so starting to track is
    // what releases the old event; it stays queued because the attempt fails.
    EXPECT_TRUE(FramesUntil(engine(), [&] { return log_.Contains("analytics: delivery failed"); }));
    EXPECT_EQ(Analytics::QueuedEvents().size(), 1u);
}

}  // namespace
