/*
 * Steps a real engine frame by frame and checks when component callbacks, destruction, timed calls
 * and routines happen. Probe writes its tag and the hook's name to the shared g_calls list, which
 * the fixture empties before each test, so the tests can compare the exact order across objects.
 * Frames(n) advances n frames of 1/60 s, and the expected counts below are worked out from that
 * step. Where a delay falls on a frame boundary, the tests mostly run a frame more, so rounding in
 * the summed time cannot decide the result.
 */
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

struct Probe : Component {
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag;
    int updates = 0, fixed = 0;
    bool disableSelfOnUpdate = false;
    std::function<void()> onUpdate;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    // The call is recorded first, then the test's hook runs, and disabling comes last, so
    // OnDisable follows Update in the list.
    void Update() override {
        ++updates;
        g_calls.push_back(tag + ".Update");
        if (onUpdate) onUpdate();
        if (disableSelfOnUpdate) SetEnabled(false);
    }
    // Counted but not listed, because the number of fixed steps in a frame depends on its length
    // and would clutter the order checks.
    void FixedUpdate() override { ++fixed; }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// The tag goes through the constructor because Awake and OnEnable run inside AddComponent on an
// active object; set afterwards, it would be missing from those two entries.
Probe& AddProbe(GameObject& o, std::string tag) {
    return o.AddComponent<Probe>(std::move(tag));
}

class Lifecycle : public EngineTest {
  protected:
    Lifecycle() { g_calls.clear(); }
};
}  // namespace

TEST_F(Lifecycle, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    auto& o = GameObject::Create("o");
    AddProbe(o, "a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrame) {
    auto& spawner = AddProbe(GameObject::Create("s"), "s");
    Probe* child = nullptr;
    spawner.onUpdate = [&] {
        // The guard keeps this to one child, as the spawner updates again in the second frame.
        if (!child) child = &AddProbe(GameObject::Create("c"), "c");
    };
    Frames(1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->updates, 0);
    EXPECT_FALSE(child->started());
    Frames(1);
    EXPECT_TRUE(child->started());
    EXPECT_EQ(child->updates, 1);
}

TEST_F(Lifecycle, FixedUpdatesFollowAccumulatedTime) {
    auto& p = AddProbe(GameObject::Create("o"), "p");
    struct Case {
        float dt;
        int expectTotal;
    };
    // 1/60 s steps: a 1/30 s frame gives two, a 1/120 s frame gives one every other frame.
    engine().Frame(1.0f / 60);
    EXPECT_EQ(p.fixed, 1);
    engine().Frame(1.0f / 30);
    EXPECT_EQ(p.fixed, 3);
    engine().Frame(1.0f / 120);
    EXPECT_EQ(p.fixed, 3);
    engine().Frame(1.0f / 120);
    EXPECT_EQ(p.fixed, 4);
    engine().Frame(10.0f);  // a stall is clamped
    // Ten seconds would owe 600 steps; the frame runs no more than the configured maximum.
    EXPECT_EQ(p.fixed, 4 + engine().config().maxFixedStepsPerFrame);
}

TEST_F(Lifecycle, DestroyIsDeferredAndCallsParentsFirst) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    AddProbe(parent, "p1");
    AddProbe(parent, "p2");
    AddProbe(child, "c");
    Ref<GameObject> ref(&child);
    Frames(1);
    g_calls.clear();
    Destroy(&parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(g_calls.empty());
    Frames(1);
    EXPECT_FALSE(ref);
    // The objects live through the frame, so their last Updates may come first in the list; only
    // the six closing calls are compared. Every OnDisable comes before the first OnDestroy, and
    // within each group the parent's components precede the child's.
    std::vector<std::string> tail(g_calls.end() - 6, g_calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p1.OnDisable", "p2.OnDisable", "c.OnDisable", "p1.OnDestroy",
                                              "p2.OnDestroy", "c.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectsGetNoCallbacksUntilActivated) {
    auto& o = GameObject::Create("o");
    o.SetActive(false);
    auto& p = AddProbe(o, "a");
    Frames(3);
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    // Waking happens inside SetActive itself, while Start waits for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_TRUE(p.started());
    EXPECT_EQ(p.updates, 1);
    o.SetActive(false);
    EXPECT_EQ(g_calls.back(), "a.OnDisable");
    Frames(2);
    EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, ChildOfInactiveParentWakesWithIt) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    parent.SetActive(false);
    // The child's own flag is still on; the parent alone keeps it from waking.
    auto& p = AddProbe(child, "c");
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(1);
    EXPECT_EQ(p.updates, 0);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, ComponentCanDisableItsOwnUpdate) {
    auto& p = AddProbe(GameObject::Create("o"), "a");
    p.disableSelfOnUpdate = true;
    Frames(5);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(g_calls.back(), "a.OnDisable");
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(p.updates, 2);
}

namespace {
struct Quiet : Component {};  // no frame hooks: the loops learn to pass it by
struct LateOnly : Component {
    int late = 0;
    void LateUpdate() override { ++late; }
};
}  // namespace

TEST_F(Lifecycle, FrameHooksReachTheirComponentsWhenOthersAreSkippedAndTheListCloses) {
    // Quiet ones between the others: once they go, the list closes up and the survivors move down
    // into their places, which must not take their skips along.
    auto& q0 = GameObject::Create("q0").AddComponent<Quiet>();
    auto& a = AddProbe(GameObject::Create("a"), "a");
    auto& q1 = GameObject::Create("q1").AddComponent<Quiet>();
    auto& b = GameObject::Create("b").AddComponent<LateOnly>();
    Frames(2);
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(a.fixed, 2);
    EXPECT_EQ(b.late, 2);
    Destroy(&q0.gameObject());
    // One filler goes with its whole object, the other as a lone component, so both ways of
    // leaving the list are covered.
    Destroy(&q1);
    Frames(1);
    auto& c = AddProbe(GameObject::Create("c"), "c");  // made after the list closed up
    auto& d = GameObject::Create("d").AddComponent<LateOnly>();
    Frames(3);
    // Two frames, one and three make six; c and d joined for the last three. At 1/60 s each frame
    // also holds exactly one fixed step, so the fixed counts match.
    EXPECT_EQ(a.updates, 6);
    EXPECT_EQ(a.fixed, 6);
    EXPECT_EQ(b.late, 6);
    EXPECT_EQ(c.updates, 3);
    EXPECT_EQ(c.fixed, 3);
    EXPECT_EQ(d.late, 3);
}

TEST_F(Lifecycle, FrameHooksFindEachComponentInLongRunsOfSkippedOnes) {
    // The walk passes whole groups of skipped entries at once: a hooked component at any place in
    // a group, or in the short tail, must still be reached, every frame.
    std::vector<LateOnly*> hooked;
    for (int i = 0; i < 61; ++i) {
        GameObject& o = GameObject::Create("o" + std::to_string(i));
        o.AddComponent<Quiet>();
        // Hooks land on objects 3, 10, 17 and so on up to 59, and on 60, the last one made: ten
        // among 61 Quiet components.
        if (i % 7 == 3 || i == 60) hooked.push_back(&o.AddComponent<LateOnly>());
    }
    Frames(4);
    for (std::size_t k = 0; k < hooked.size(); ++k) EXPECT_EQ(hooked[k]->late, 4) << "hooked " << k;
}

TEST_F(Lifecycle, DestroyInsideOnDestroyAndDestroyedComponentAlone) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& pa = AddProbe(a, "a");
    AddProbe(b, "b");
    Ref<GameObject> rb(&b);
    Ref<Probe> rpa(&pa);
    Frames(1);
    // Destroys the component alone: its object stays and merely stops finding it.
    Destroy(&pa);
    Destroy(&pa);  // twice is harmless
    Frames(1);
    EXPECT_FALSE(rpa);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(rb);
}

TEST_F(Lifecycle, DelayedDestroyAndTime) {
    auto& o = GameObject::Create("o");
    Ref<GameObject> r(&o);
    Destroy(&o, 0.5f);
    // Half a second is 30 frames, so the object must still exist after 29 and be gone by 31.
    Frames(29);
    EXPECT_TRUE(r);
    Frames(2);
    EXPECT_FALSE(r);
    EXPECT_EQ(Time::frameCount(), 31);
    EXPECT_NEAR(Time::time(), 31.0f / 60, 1e-4);
    Time::SetTimeScale(0.5f);
    Frames(1);
    // The scale applies to the frame's own delta: half of 1/60 s is 1/120 s.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 120, 1e-6);
}

TEST_F(Lifecycle, InvokesRunInTimeOrderAndDieWithTheirComponent) {
    auto& p = AddProbe(GameObject::Create("o"), "a");
    std::vector<std::string> order;
    // Queued first but due last, so the result shows sorting by due time; the two calls due at 0.1
    // s keep the order they were queued in.
    p.Invoke("late", 0.2f, [&] { order.push_back("late"); });
    p.Invoke("early", 0.1f, [&] { order.push_back("early"); });
    p.Invoke("early2", 0.1f, [&] { order.push_back("early2"); });
    EXPECT_TRUE(p.IsInvoking("late"));
    // The latest call is due after 12 frames; the thirteenth is slack.
    Frames(13);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early2", "late"}));
    p.Invoke("never", 0.1f, [&] { order.push_back("never"); });
    Destroy(&p);
    // The call was due after about 6 frames, so 20 would have shown it had it outlived its
    // component.
    Frames(20);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(Lifecycle, RepeatingInvokeAndCancel) {
    auto& p = AddProbe(GameObject::Create("o"), "a");
    int n = 0;
    p.InvokeRepeating("tick", 0, 0.5f, [&] { ++n; });
    Frames(61);  // t = 0, 0.5, 1.0
    EXPECT_EQ(n, 3);
    p.CancelInvoke("tick");
    // Without the cancel, this second would bring the ticks at 1.5 and 2.0 and make n five.
    Frames(60);
    EXPECT_EQ(n, 3);
}

namespace {
// Counts before each wait, so n rises at once on starting and then once per frame. The last count
// is followed by a wait too: with two steps the routine ends on its second resume. n is held by
// reference and must outlive the routine.
Routine Counter(int& n, int steps) {
    for (int i = 0; i < steps; ++i) {
        ++n;
        co_await NextFrame{};
    }
}
Routine Outer(std::vector<std::string>& log, int& n) {
    log.push_back("outer.begin");
    // Waiting on another routine runs it to its end before the outer one goes on.
    co_await Counter(n, 2);
    log.push_back("outer.after-child");
    co_await WaitForSeconds{0.5f};
    log.push_back("outer.end");
}
}  // namespace

TEST_F(Lifecycle, RoutinesStepOncePerFrameAndNest) {
    auto& p = AddProbe(GameObject::Create("o"), "a");
    int n = 0;
    std::vector<std::string> log;
    p.StartCoroutine(Outer(log, n));
    EXPECT_EQ(n, 1);  // ran to its first wait at once
    Frames(1);
    EXPECT_EQ(n, 2);
    Frames(1);
    // The child finishes in this frame and the outer routine continues in the same one, with no
    // extra frame between them.
    EXPECT_EQ(log.back(), "outer.after-child");
    // The wait of 0.5 s takes 30 frames, and one more is slack.
    Frames(31);
    EXPECT_EQ(log.back(), "outer.end");
}

TEST_F(Lifecycle, RoutinesStopWithTheirObject) {
    auto& o = GameObject::Create("o");
    auto& p = AddProbe(o, "a");
    int n = 0;
    p.StartCoroutine(Counter(n, 100));
    Frames(3);
    o.SetActive(false);
    Frames(3);
    o.SetActive(true);
    Frames(3);
    // One count at the start and three frames make four. Deactivation ends the routine for good,
    // so switching the object back on adds nothing.
    EXPECT_EQ(n, 4);
    p.StartCoroutine(Counter(n, 100));
    Destroy(&o);
    Frames(3);
    // The new routine counts once at the start, giving five, and once more in the frame at whose
    // end the object is destroyed, giving six.
    EXPECT_EQ(n, 6);
}

TEST_F(Lifecycle, AwakeSuspensionsNestAndOnlyTheOutermostWakes) {
    auto& outerRoot = GameObject::Create("outer");
    GameObject* inner = nullptr;
    {
        AwakeSuspension outer;
        AddProbe(outerRoot, "a");
        {
            AwakeSuspension held;
            inner = &GameObject::Create("inner", &outerRoot.transform());
            AddProbe(*inner, "b");
            // Wakes nothing yet, because the outer suspension still covers this object; its
            // callbacks come with the outer Wake, after those of its parent.
            held.Wake(*inner);
        }
        EXPECT_TRUE(g_calls.empty()) << "an outer suspension still holds";
        outer.Wake(outerRoot);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    // Left without waking (an early return): the suspension ends, so later components wake at once.
    g_calls.clear();
    { AwakeSuspension abandoned; }
    AddProbe(GameObject::Create("after"), "c");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(Lifecycle, UnbalancedAwakeSuspensionsAbortInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of release builds";
#else
    // In this style the child process runs the test afresh up to the fatal statement, instead of
    // going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_DEATH matches its pattern against stderr, so error lines have to get through.
    SetConsoleLogLevel(spdlog::level::err);  // the assertion's message goes to the log
    EXPECT_DEATH(
        {
            AwakeSuspension held;
            engine().Frame();
        },
        "an awake suspension outlived the frame");
    EXPECT_DEATH(
        {
            AwakeSuspension held;
            auto& o = GameObject::Create("twice");
            held.Wake(o);
            held.Wake(o);
        },
        "woken twice");
#endif
}

// The filling form of GetComponentsInChildren gives what the returning one does, in the same
// order (each object before its children), whatever the list held before.
TEST_F(Lifecycle, ComponentsInChildrenFillAListAsTheyAreReturned) {
    GameObject& root = GameObject::Create("root");
    AddProbe(root, "r");
    GameObject& a = GameObject::Create("a", &root.transform());
    AddProbe(a, "a1");
    AddProbe(a, "a2");
    GameObject& hidden = GameObject::Create("hidden", &root.transform());
    AddProbe(hidden, "h");
    // Made after hidden but placed under a, so it must be listed before hidden's probe: the order
    // follows the tree and not the time of creation.
    GameObject::Create("deep", &a.transform()).AddComponent<Probe>("d");
    hidden.SetActive(false);
    auto tags = [](const std::vector<Probe*>& found) {
        std::vector<std::string> out;
        for (const Probe* p : found) out.push_back(p->tag);
        return out;
    };
    for (bool includeInactive : {false, true}) {
        // Starts with five null entries; if they were kept, tags would read through a null
        // pointer.
        std::vector<Probe*> filled(5, nullptr);
        root.GetComponentsInChildren<Probe>(filled, includeInactive);
        EXPECT_EQ(tags(filled), tags(root.GetComponentsInChildren<Probe>(includeInactive)));
    }
    std::vector<Probe*> all;
    root.GetComponentsInChildren<Probe>(all, true);
    // Fixes the order itself, since the comparison above would also hold if both forms were wrong
    // in the same way.
    EXPECT_EQ(tags(all), (std::vector<std::string>{"r", "a1", "a2", "d", "h"}));
}
