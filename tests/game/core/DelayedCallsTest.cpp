/*
 * Checks calls and object changes that are due after a delay, by running frames of a fixed length
 * and looking at what has happened so far. Callbacks write into the calls list, so both their
 * number and their order can be compared. FuctionDelayRun keeps a list of calls on its host and
 * removes itself when idle; DelayActive works through a carrier object of its own, which must
 * vanish afterwards. Several tests place their checks just before and just after a deadline.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/DelayActive.hpp"
#include "game/core/FuctionDelayRun.hpp"
#include "game/core/RunWithDelayWithIndex.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {

class DelayedCalls : public EngineTest {
  protected:
    // Frames of 0.1 s keep the arithmetic readable.
    void Frames(int n) {
        // Hides the fixture's own Frames, so that ten frames make one second throughout these
        // tests.
        for (int i = 0; i < n; ++i) engine().Frame(0.1f);
    }
    std::vector<std::string> calls;
};

TEST_F(DelayedCalls, DelayCallsRunInTimeOrderOnceEach) {
    auto& host = engine::GameObject::Create("host");
    // The longer delay is added first on purpose: the order of running must follow the time, not
    // the order of adding.
    FuctionDelayRun::DelayCall(host, 0.3f, [&] { calls.push_back("0.3"); });
    auto& run = FuctionDelayRun::DelayCall(host, 0.1f, [&] { calls.push_back("0.1"); });
    EXPECT_EQ(host.GetComponents<FuctionDelayRun>().size(), 1u);  // one per host
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.1"}));
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"0.1", "0.3"}));
    EXPECT_TRUE(run.delayCalls.empty());
}

TEST_F(DelayedCalls, CallAddedByARunningCallIsUpdatedInTheSameWalk) {
    auto& host = engine::GameObject::Create("host");
    FuctionDelayRun::DelayCall(host, 0, [&] {
        calls.push_back("first");
        // This adds to the list while the runner is walking over it, so the walk has to cope with
        // a growing list and reach the new entry as well.
        FuctionDelayRun::DelayCall(host, 0, [&] { calls.push_back("second"); });
    });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DelayedCalls, ComponentRemovesItselfFiveSecondsAfterItsLastCallOrThreeWithoutOne) {
    auto& used = engine::GameObject::Create("used");
    FuctionDelayRun::DelayCall(used, 0.1f, [] {});
    auto& idle = engine::GameObject::Create("idle");
    idle.AddComponent<FuctionDelayRun>();
    // Adding 0.5 rounds to the nearest frame; without it a product just under 28 would be cut to
    // 27.
    auto seconds = [&](float s) { Frames(static_cast<int>(s * 10 + 0.5f)); };

    seconds(2.8f);
    EXPECT_NE(idle.GetComponent<FuctionDelayRun>(), nullptr);
    seconds(0.4f);  // 3.2 s
    EXPECT_EQ(idle.GetComponent<FuctionDelayRun>(), nullptr);

    // The call ran in the first frame; the 5 s count down from the second.
    EXPECT_NE(used.GetComponent<FuctionDelayRun>(), nullptr);
    // 28 + 4 + 18 makes 50 frames, and the first of them went to the call itself.
    seconds(1.8f);  // 4.9 s of counting
    EXPECT_NE(used.GetComponent<FuctionDelayRun>(), nullptr);
    seconds(0.3f);
    EXPECT_EQ(used.GetComponent<FuctionDelayRun>(), nullptr);
    EXPECT_NE(engine::GameObject::Find("used"), nullptr);  // the host stays
}

TEST_F(DelayedCalls, InactiveHostPausesAndDestroyedHostDropsItsCalls) {
    auto& host = engine::GameObject::Create("host");
    FuctionDelayRun::DelayCall(host, 0.2f, [&] { calls.push_back("ran"); });
    host.SetActive(false);
    Frames(5);
    EXPECT_TRUE(calls.empty());
    // The 0.5 s spent inactive did not count, so the full 0.2 s still has to pass.
    host.SetActive(true);
    Frames(2);
    EXPECT_EQ(calls.size(), 1u);

    auto& doomed = engine::GameObject::Create("doomed");
    FuctionDelayRun::DelayCall(doomed, 0.2f, [&] { calls.push_back("never"); });
    engine::Destroy(&doomed);
    Frames(5);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayedCalls, SetDelayActiveHidesAtOnceShowsLaterAndRemovesItsCarrier) {
    auto& x = engine::GameObject::Create("x");
    engine::GameObject* carrier = DelayActive::setDelayActive(1, &x);
    engine::Ref<engine::GameObject> carrierRef(carrier);
    EXPECT_FALSE(x.activeSelf());
    // 0.9 s is short of the 1 s delay, and the two frames after the check take it to 1.1 s.
    Frames(9);
    EXPECT_FALSE(x.activeSelf());
    Frames(2);
    EXPECT_TRUE(x.activeSelf());
    EXPECT_FALSE(carrierRef);
}

TEST_F(DelayedCalls, SetDelayEnableAndDestroySkipTargetsThatAreGone) {
    auto& a = engine::GameObject::Create("a");
    auto& script = a.AddComponent<FuctionDelayRun>();
    script.DestroyOnCallDone = false;
    DelayActive::setDelayEnable(0.2f, &script);
    EXPECT_FALSE(script.enabled());
    auto& victim = engine::GameObject::Create("victim");
    engine::Ref<engine::GameObject> victimRef(&victim);
    DelayActive::setDelayDestroy(0.2f, &victim);
    auto& gone = engine::GameObject::Create("gone");
    DelayActive::setDelayActive(0.2f, &gone);
    // The target goes before its delay is up, so its carrier finds nothing to show and still has
    // to clean itself up, as the search for "DelayActive" confirms for all three.
    engine::Destroy(&gone);
    Frames(4);
    EXPECT_TRUE(script.enabled());
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(engine::GameObject::Find("DelayActive"), nullptr);
}

TEST_F(DelayedCalls, RunWithDelayWithIndexPassesItsIndexOnceAndRemovesItself) {
    auto& host = engine::GameObject::Create("host");
    std::vector<int> got;
    RunWithDelayWithIndex::AddDelayCallBack(
        host, [&](int i) { got.push_back(i); }, 0.3f, 7);
    RunWithDelayWithIndex::AddDelayCallBack(
        host, [&](int i) { got.push_back(i); }, 0.1f, 2);
    // The second call has the shorter delay, so its index 2 arrives first and 7 follows by 0.5 s.
    Frames(2);
    EXPECT_EQ(got, (std::vector<int>{2}));
    Frames(3);
    EXPECT_EQ(got, (std::vector<int>{2, 7}));
    EXPECT_TRUE(host.GetComponents<RunWithDelayWithIndex>().empty());
}

}  // namespace

namespace {
// Runs a given function in LateUpdate, where a runner that marked itself for destruction earlier
// in the frame can still be seen.
struct LateCaller : engine::Component {
    std::function<void()> late;
    void LateUpdate() override {
        if (late) late();
    }
};

TEST_F(DelayedCalls, ACallMadeInTheFrameTheRunnerRemovesItselfStillRuns) {
    auto& host = engine::GameObject::Create("host");
    auto& runner = host.AddComponent<FuctionDelayRun>();
    bool asked = false;
    host.AddComponent<LateCaller>().late = [&] {
        // "asked" is tested first because the runner is destroyed after that frame: from then on
        // its reference must not be read, and the short circuit sees to that.
        if (asked || !runner.IsDestroyPending()) return;
        asked = true;  // the runner's 3 s are up this frame
        FuctionDelayRun::DelayCall(host, 0.2f, [&] { calls.push_back("late"); });
    };
    // 4 s cover the 3 idle seconds and the 0.2 s delay. The late call can only run if it does not
    // end up on the runner that is about to go.
    Frames(40);
    EXPECT_TRUE(asked);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}
}  // namespace
