// Producers on several threads against the main-thread queue and the on-screen log.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../support/EngineTest.hpp"
#include "engine/core/GameObject.hpp"
#include "game/core/ThreadHelper.hpp"
#include "game/debug/DebugObject.hpp"

using namespace game;

namespace {

// Worker threads call the static entry points ThreadHelper::RunInMainThread and DebugObject::Log
// while the test thread keeps running frames. The first two tests count finished producers down in
// an atomic, join them, then run one more frame so that what was queued last is handled before the
// checks. The third destroys the helper while its producer is still calling, and joins the
// producer only at the end.
class FrameworkThreads : public EngineTest {};

TEST_F(FrameworkThreads, ThreadHelperRunsEachTaskOnceInOrderPerProducer) {
    engine::GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    Frames(1);
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> running{kThreads};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([t, &seen, &running] {
            for (int i = 0; i < kEach; ++i)
                ThreadHelper::RunInMainThread([t, i, &seen] { seen[t].push_back(i); });
            --running;
        });
    // The main thread drains while the producers are still queueing.
    while (running > 0) Frames(1);
    for (auto& p : producers) p.join();
    // A producer can queue its last task after the loop's final frame has drained the queue and
    // only then lower running; this frame picks up that remainder.
    Frames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(FrameworkThreads, DebugObjectLogFromSeveralThreadsKeepsTheLastFifteen) {
    engine::GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    auto& d = engine::GameObject::Create("DebugObject").AddComponent<DebugObject>();
    std::string shown;
    d.debugText = [&shown](const std::string& t) { shown = t; };
    Frames(1);
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < 300; ++i) DebugObject::Log(std::to_string(t) + ":" + std::to_string(i));
            --running;
        });
    while (running > 0) Frames(1);
    for (auto& th : threads) th.join();
    Frames(1);
    const auto messages = d.MessageList();
    // 4 threads log 300 lines each, so 1200 go in and 15 stay.
    ASSERT_EQ(messages.size(), 15u);
    std::string expected;
    for (auto& m : messages) expected += "\n" + m;
    EXPECT_EQ(shown, expected);
}

TEST_F(FrameworkThreads, ProducersRacingTheHelpersDestructionAreDroppedSafely) {
    auto& o = engine::GameObject::Create("ThreadHelper");
    o.AddComponent<ThreadHelper>();
    Frames(1);
    std::atomic<bool> stop{false};
    std::thread producer([&stop] {
        while (!stop) ThreadHelper::RunInMainThread([] {});
    });
    Frames(2);
    engine::Destroy(&o);
    Frames(2);
    EXPECT_EQ(ThreadHelper::instance(), nullptr);
    // Set only after the null check, so the producer keeps calling before, during and after the
    // destruction.
    stop = true;
    producer.join();
}

}  // namespace
