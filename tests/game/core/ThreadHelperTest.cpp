/*
 * Checks the queue that carries work from any thread to the main thread, and the hit point counter
 * with its callbacks. Work is queued through static calls, and Frames(1) is what makes the helper
 * run it. A helper component must therefore exist before anything is queued.
 */
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/core/HPData.hpp"
#include "game/core/ThreadHelper.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {

class ThreadHelperTest : public EngineTest {};

TEST_F(ThreadHelperTest, QueuedWorkRunsOnTheNextFrameInOrder) {
    std::vector<std::string> ran;
    ThreadHelper::RunInMainThread([&] { ran.push_back("dropped"); });  // no instance yet
    auto& helper = engine::GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    Frames(1);
    ASSERT_EQ(ThreadHelper::instance(), &helper);
    // Queued before "a" yet expected after it: entries with a message run after the plain ones of
    // the same frame.
    helper.AddRunINMainThreadWithMessage([&](const std::string& m) { ran.push_back(m); }, "msg");
    ThreadHelper::RunInMainThread([&] {
        ran.push_back("a");
        // Work queued while the queue is being run waits for the following frame, so a task that
        // requeues itself cannot hang one.
        ThreadHelper::RunInMainThread([&] { ran.push_back("later"); });
    });
    ThreadHelper::RunInMainThread(nullptr);  // an empty entry is skipped
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "msg"}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "msg", "later"}));
}

TEST_F(ThreadHelperTest, SecondHelperRemovesItselfAndTheFirstSurvivesSceneLoads) {
    auto& first = engine::GameObject::Create("first").AddComponent<ThreadHelper>();
    Frames(1);
    // A Ref turns false once its object is destroyed, where a plain reference would dangle.
    engine::Ref<engine::GameObject> second(&engine::GameObject::Create("second"));
    second->AddComponent<ThreadHelper>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ThreadHelper::instance(), &first);
    EXPECT_EQ(first.gameObject().scene(), &engine().persistentScene());
}

TEST_F(ThreadHelperTest, ProducersOnSeveralThreadsEachRunOnceInOrder) {
    engine::GameObject::Create("ThreadHelper").AddComponent<ThreadHelper>();
    Frames(1);
    constexpr int kThreads = 4, kEach = 200;
    // Sized before the threads start, so no element moves. The queued lambdas write to it during
    // Frames on this thread, so it needs no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i)
                ThreadHelper::RunInMainThread([t, i, &seen] { seen[t].push_back(i); });
        });
    // These frames drain the queue while producers may still be adding to it. The join then
    // guarantees that the last frame sees all remaining work.
    for (int f = 0; f < 3; ++f) Frames(1);
    for (auto& p : producers) p.join();
    Frames(1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(HPDataTest, HurtHealAndMaximum) {
    HPData hp;
    int flushed = 0, attacked = 0;
    hp.FlushHPVisible.Add([&] { ++flushed; });
    const int id = hp.BeenAttacked.Add([&] { ++attacked; });
    hp.BeenHurt(5);
    // Damage beyond what is left stops at zero.
    EXPECT_EQ(hp.HP, 0);
    EXPECT_TRUE(hp.IsDead());
    EXPECT_EQ(flushed, 1);
    EXPECT_EQ(attacked, 1);
    hp.BeenHurt(1);  // nothing more once dead
    EXPECT_EQ(flushed, 1);
    EXPECT_EQ(attacked, 1);

    hp.Reset(2, 3);
    // Raising the maximum from 3 to 5 adds the difference of 2 to HP, so 2 becomes 4.
    hp.SetHPMax(5);
    EXPECT_EQ(hp.HP, 4);
    hp.SetHPMax(2);
    EXPECT_EQ(hp.HP, 4);  // lowering leaves HP as it is
    // HP 4 above a maximum of 2 still counts as full.
    EXPECT_TRUE(hp.IsFull());
    hp.Reset(1, 4);
    // 1 + 10 is capped at the maximum of 4.
    hp.BeenHeal(10);
    EXPECT_EQ(hp.HP, 4);
    EXPECT_FLOAT_EQ(hp.Rate(), 1.0f);

    hp.BeenAttacked.Remove(id);
    hp.BeenHurt(1);
    EXPECT_EQ(attacked, 1);
}

}  // namespace
