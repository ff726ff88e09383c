/*
 * Runs the game: it owns the scenes and systems, lists every registered component and calls their
 * hooks in a fixed order each frame. A component is registered, woken, enabled, started, then
 * updated until it is destroyed. Hooks may create, destroy or schedule anything, so the lists are
 * walked by index, removed entries are only nulled or marked, and compaction waits until a walk is
 * over. Destruction and scene changes requested during a frame are put off to its end. One engine
 * may exist at a time, and static helpers reach it through g_current.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Assert.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Built on first use, as StaticReset objects in other source files register during static
// initialization, whose order across files is not fixed.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

StaticReset::StaticReset(std::function<void()> reset) {
    StaticResets().push_back(std::move(reset));
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), rng_(config_.seed) {
    if (g_current) {
        std::fprintf(stderr, "an Engine is already running\n");
        std::abort();
    }
    // Set before the scenes are made, so code run from their construction can already find the
    // engine.
    g_current = this;
    active_ = std::make_unique<Scene>(config_.firstSceneName);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// g_current stays set until the last step, since OnDestroy hooks, system destructors and resets
// may ask for the engine. The active scene goes before the persistent one, and systems go in
// reverse order of addition.
Engine::~Engine() {
    ClearScene(*active_);
    ClearScene(*persistent_);
    routines_.clear();
    invokes_.clear();
    // Systems go after the scenes: components talk to them in OnDestroy.
    while (!systems_.empty()) systems_.pop_back();
    for (auto& reset : StaticResets()) reset();
    g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fprintf(stderr, "no Engine is running\n");
        std::abort();
    }
    return *g_current;
}

void Engine::Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame(config_.fixedFrameTime);
}

void Engine::Frame(float dt) {
    // Makes LoadScene queue its request instead of replacing the scene under a running walk.
    inFrame_ = true;
    clock_.unscaledDeltaTime = dt;
    // A time scale of 0 stops game time and fixed steps, while Update still runs and unscaled time
    // goes on.
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;

    // By index: a hook may add a system (a first tween from a click), which then runs this frame too.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame();

    // Components made since the last frame start before their first physics step too.
    RunStarts();

    clock_.fixedAccumulator += clock_.deltaTime;
    const double step = config_.fixedDeltaTime;
    int steps = 0;
    // Whole steps are taken and the rest is carried over: a 0.05 s frame with a 0.02 s step runs
    // twice and leaves 0.01. The small tolerance lets a sum that rounding left just under a step
    // still count.
    while (clock_.fixedAccumulator + 1e-7 >= step && steps < config_.maxFixedStepsPerFrame) {
        clock_.fixedAccumulator -= step;
        ++steps;
        clock_.inFixedStep = true;
        RunFrameHook(Component::kFixedUpdateHook, &Component::FixedUpdate);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->FixedStep(config_.fixedDeltaTime);
        clock_.inFixedStep = false;
    }
    // Drops the backlog once the cap is hit, so one slow frame does not make the following ones
    // slow too. With a cap of 5 and a step of 0.02, a 0.5 s frame leaves 0.4, cut to 0.02.
    if (steps == config_.maxFixedStepsPerFrame)
        clock_.fixedAccumulator = std::min(clock_.fixedAccumulator, step);

    // Advanced after the fixed steps, so FixedUpdate still sees the previous frame's time.
    clock_.time += clock_.deltaTime;

    // Components made during the fixed steps get Start before their first Update.
    RunStarts();

    RunFrameHook(Component::kUpdateHook, &Component::Update);
    RunInvokes();
    RunRoutines();
    RunFrameHook(Component::kLateUpdateHook, &Component::LateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->LateFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Render();

    // Only now are objects destroyed with no delay really freed; until here they were just marked,
    // so this frame's hooks and rendering could still use them.
    ProcessDestroys();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->EndFrame();
    ActivatePendingScene();
    // Indexes shift here, which is why it waits until no hook walk is running.
    CompactComponentList();
    SHARDFALL_ASSERT(awakeSuspended_ == 0, "an awake suspension outlived the frame");
    ++clock_.frameCount;
    inFrame_ = false;
}

void Engine::RunFrameHook(std::uint8_t hook, void (Component::*call)()) {
    // Over the components there were when the walk began; ones made by a hook have not started.
    const std::size_t n = components_.size();
    // Most entries skip most hooks: eight marks are tested at a time, and only a group with one
    // unmarked is walked entry by entry. Read afresh each group: a hook may grow the list.
    const std::uint64_t allMarked = 0x0101010101010101ull * hook;
    for (std::size_t i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t marks;
            // Copies eight mark bytes into one integer, whatever their alignment. For a hook bit
            // of 2 the pattern is 0x02 in each byte, and the group is skipped only when all eight
            // entries have that bit.
            std::memcpy(&marks, skippedHooks_.data() + i, sizeof marks);
            if ((marks & allMarked) == allMarked) {
                i += 8;
                continue;
            }
        }
        for (const std::size_t end = std::min(n, i + 8); i < end; ++i) {
            if (skippedHooks_[i] & hook) continue;
            // Read from the list again for each entry, as an earlier hook may have grown it and
            // moved its storage. Null is a component destroyed since the last compaction.
            Component* c = components_[i];
            if (!c) continue;
            if (c->skippedHooks_ & hook) {
                // Copies the component's own mark into the dense array, so later frames can pass
                // over it without touching the component.
                skippedHooks_[i] |= hook;  // its type leaves this hook alone
                continue;
            }
            if (c->started_ && c->isActiveAndEnabled()) (c->*call)();
        }
    }
}

// ---- lifecycle ----

void Engine::RegisterComponent(Component& c) {
    // Lets destruction find the list entry without a search. CompactComponentList must keep it
    // current.
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    // Starts with no hook marked. This array runs parallel to components_ and must change size and
    // order with it.
    skippedHooks_.push_back(0);
    c.queuedForStart_ = true;
    // Queued even while inactive; RunStarts leaves it waiting until it is awake and enabled.
    startQueue_.push_back(&c);
    if (awakeSuspended_ > 0) return;  // woken by ResumeAwake
    if (c.owner_->activeInHierarchy()) ActivateComponent(c);
}

// Brings a component as far as its state allows: Awake once in its life, then OnEnable if it is
// enabled. It may be called again at any time, because the flags skip what is already done.
void Engine::ActivateComponent(Component& c) {
    // Something destroyed before it ever woke is not woken just to die.
    if (c.IsDestroyPending() && !c.awoken_) return;
    if (!c.owner_->activeInHierarchy()) return;
    if (!c.awoken_) {
        // Set before the call, so an activation from inside Awake does not run Awake again.
        c.awoken_ = true;
        c.Awake();
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (!c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

// Ends the enabled state and the routines but leaves delayed calls running. Component::SetEnabled
// does not come through here, so disabling a single component keeps its routines.
void Engine::DeactivateComponent(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    // Routines end when their object goes inactive.
    StopRoutines(c, RoutineHandle{});
}

// Wakes a tree that was built while Awake was suspended, so each Awake sees the finished tree.
// Nested suspensions only lower the count; the one that brings it to zero does the waking.
void Engine::ResumeAwake(GameObject& root) {
    SHARDFALL_ASSERT(awakeSuspended_ > 0, "awake resumed without a suspension");
    if (awakeSuspended_ > 0) --awakeSuspended_;
    if (awakeSuspended_ > 0) return;
    std::vector<GameObject*> stack;
    // The stack's storage is taken for reuse, so an Awake that builds and wakes another tree gets
    // a list of its own.
    stack.swap(wakeStack_);
    stack.assign(1, &root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole branch, since nothing below an inactive object is active.
        if (!o->activeInHierarchy()) continue;
        // By index, as an Awake may add components to this same object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c != o->transform_) ActivateComponent(*c);
        }
        // Pushed in reverse, so the first child is popped first and parents wake before their
        // children.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    wakeStack_.swap(stack);
}

// A suspension that ends without Wake, for instance by an early return, lowers the count and wakes
// nothing.
AwakeSuspension::~AwakeSuspension() {
    if (ended_) return;
    SHARDFALL_ASSERT(engine_->awakeSuspended_ > 0, "awake resumed without a suspension");
    if (engine_->awakeSuspended_ > 0) --engine_->awakeSuspended_;
}

void AwakeSuspension::Wake(GameObject& root) {
    SHARDFALL_ASSERT(!ended_, "an awake suspension woken twice");
    if (ended_) return;
    ended_ = true;
    engine_->ResumeAwake(root);
}

// Calls Start once on each queued component that is awake and enabled, and keeps the others
// queued. The size is read on every turn, so components queued by a Start are handled in the same
// pass.
void Engine::RunStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->queuedForStart_ = false;
        // Cleared before Start runs, so if Start destroys the component no dangling pointer stays
        // in the queue.
        startQueue_[i] = nullptr;
        c->Start();
    }
    std::erase(startQueue_, nullptr);
}

// ---- delayed calls and routines ----

void Engine::ScheduleInvoke(Component& owner, std::string name, float delay, float repeat,
                            std::function<void()> fn) {
    // The Ref tells whether the owner still lives, while the raw pointer is the key for
    // cancelling. The due time is absolute game time, so a time scale of 0 holds it back; negative
    // delays count as 0.
    invokes_.push_back({Ref<Component>(&owner), &owner, std::move(name), clock_.time + std::max(0.0f, delay),
                        repeat, nextSeq_++, std::move(fn)});
}

void Engine::CancelInvokes(const Component& owner, const std::string* name) {
    // Only marks the entries, because RunInvokes may be in the middle of the list; it erases them
    // when it finishes. A null name matches all of the owner's calls.
    for (auto& inv : invokes_)
        if (inv.ownerRaw == &owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.ownerRaw == &owner && inv.name == name;
    });
}

void Engine::RunInvokes() {
    // Run what is due in time order (ties in scheduling order); calls scheduled now wait a frame.
    // The scratch list is taken, not shared: a call that runs a nested frame gets its own.
    std::vector<std::pair<double, std::uint64_t>> due;
    due.swap(dueInvokes_);
    due.clear();
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.due <= clock_.time + 1e-9) due.emplace_back(inv.due, inv.seq);
    std::sort(due.begin(), due.end());  // sequence numbers are unique, so no two are equal
    for (const auto& entry : due) {
        const std::uint64_t seq = entry.second;
        // Looked up by number, since earlier calls may have added or removed entries and shifted
        // positions. A call cancelled by one that ran before it in this pass is skipped.
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](auto& v) { return v.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        auto fn = it->fn;  // the call may schedule more and move the list
        // Counts on from the due time, not from now, so the rhythm does not drift. Each entry runs
        // at most once a pass: due at 1.0 with a repeat of 0.5 and time 1.7, it runs now and, due
        // at 1.5, again next frame.
        if (it->repeat > 0)
            it->due += it->repeat;
        else
            it->cancelled = true;
        fn();
    }
    std::erase_if(invokes_, [](const Invocation& v) { return v.cancelled; });
    due.clear();
    dueInvokes_.swap(due);
}

// Runs the routine at once up to its first wait, inside the caller's call. Later steps come from
// RunRoutines, once a frame. An empty handle means it was not started.
RoutineHandle Engine::AddRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.owner_->activeInHierarchy()) {
        log::Warn("routine not started: \"{}\" is inactive", owner.name());
        return {};
    }
    std::uint64_t id = nextSeq_++;
    if (routine.Step()) return {id};  // finished before its first wait
    routines_.push_back({Ref<Component>(&owner), &owner, id, std::move(routine)});
    return {id};
}

void Engine::StopRoutines(const Component& owner, RoutineHandle only) {
    // Clearing the raw owner marks an entry as stopped; RunRoutines erases it later, so a routine
    // may stop itself or others while running.
    for (auto& r : routines_)
        if (r.ownerRaw == &owner && (!only || r.id == only.id)) r.ownerRaw = nullptr;
}

void Engine::RunRoutines() {
    // Fixed before the walk: routines added by a step have already run their first part and go on
    // next frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!routines_[i].ownerRaw || !routines_[i].owner) {
            routines_[i].ownerRaw = nullptr;
            continue;
        }
        // Moved out while it runs, as the step may start another routine and make the list move
        // its storage. If the routine stopped itself it is put back, but its cleared owner gets it
        // erased below.
        Routine r = std::move(routines_[i].routine);
        bool done = r.Step();
        if (done)
            routines_[i].ownerRaw = nullptr;
        else
            routines_[i].routine = std::move(r);
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.ownerRaw == nullptr; });
}

// ---- destruction ----

void Engine::ScheduleDestroy(GameObject* o, float delay) {
    // Marked at once so the object counts as doomed for the rest of the frame, though it stays
    // alive until ProcessDestroys. A delayed destroy sets no mark before its time.
    if (delay <= 0) o->destroyPending_ = true;
    destroys_.push_back({Ref<Object>(o), clock_.time + std::max(0.0f, delay)});
}

void Engine::ScheduleDestroy(Component* c, float delay) {
    // The transform lives and goes with its object, and other code here relies on transform_ being
    // there.
    if (c == c->owner_->transform_) {
        log::Error("Destroy: the Transform of \"{}\" cannot be removed", c->name());
        return;
    }
    if (delay <= 0) c->destroyPending_ = true;
    destroys_.push_back({Ref<Object>(c), clock_.time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until nothing due is left.
    for (int guard = 0; guard < 64; ++guard) {
        // The scratch list is taken, not shared: a scene load from OnDestroy comes back in here.
        std::vector<Ref<Object>> due;
        // Collected as Refs, so a target freed by an earlier entry, such as a child destroyed with
        // its parent, reads as null and is skipped.
        due.swap(dueDestroys_);
        due.clear();
        auto isDue = [&](const PendingDestroy& d) { return d.due <= clock_.time + 1e-9; };
        for (auto& d : destroys_)
            if (d.target && isDue(d)) due.push_back(d.target);
        // Due requests leave the list before any hook runs; those added by OnDestroy are then
        // picked up by the next round, up to 64 rounds.
        std::erase_if(destroys_, [&](const PendingDestroy& d) { return !d.target || isDue(d); });
        if (due.empty()) {
            dueDestroys_.swap(due);
            return;
        }
        for (auto& t : due) {
            Object* o = t.get();
            if (!o) continue;
            if (o->Is<GameObject>())
                DestroyNow(*static_cast<GameObject*>(o));
            else if (o->Is<Component>())
                DestroyNow(*static_cast<Component*>(o));
        }
        due.clear();
        dueDestroys_.swap(due);
    }
}

namespace {
void CollectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& ch : o.children()) CollectPreOrder(*ch, out);
}
}  // namespace

// Runs the farewell hooks for a whole tree but frees nothing. Every OnDisable comes before the
// first OnDestroy, so in OnDestroy the rest of the tree is still there though disabled, unless a
// hook freed it.
void Engine::DestroyHierarchy(GameObject& root) {
    std::vector<GameObject*> all;
    all.swap(hierarchy_);
    all.clear();
    CollectPreOrder(root, all);
    // Held as plain objects: each was a component when taken, so a live one still is, and reading
    // the handle needs no cast.
    std::vector<Ref<Object>> comps;
    comps.swap(hierarchyComponents_);
    comps.clear();
    comps.reserve(all.size() * 4);
    for (GameObject* o : all) {
        o->destroyPending_ = true;
        for (auto& c : o->components_)
            if (c.get() != o->transform_) comps.push_back(Ref<Object>(c.get()));
    }
    // Parents before children, components in their order: OnDisable then OnDestroy.
    for (auto& r : comps) {
        auto* c = static_cast<Component*>(r.get());
        // An earlier hook freed this one.
        if (!c) continue;
        c->destroyPending_ = true;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& r : comps) {
        auto* c = static_cast<Component*>(r.get());
        // Components that never woke get no OnDestroy.
        if (c && c->awoken_) c->OnDestroy();
    }
    all.clear();
    comps.clear();
    hierarchy_.swap(all);
    hierarchyComponents_.swap(comps);
}

// Takes a tree's components out of the engine's lists and cancels their calls and routines. The
// memory itself goes when DestroyNow drops the owning pointer.
void Engine::FreeObject(GameObject& o) {
    for (auto& ch : o.children_) FreeObject(*ch);
    for (auto& c : o.components_) {
        Component* raw = c.get();
        if (raw == o.transform_) continue;
        SHARDFALL_ASSERT(raw->listIndex_ < components_.size() && components_[raw->listIndex_] == raw,
                         "a component's index does not match the engine's list");
        // Nulled and not erased, so the indexes of other components and of a running walk stay
        // valid. The dirty flag asks for compaction later.
        if (raw->listIndex_ < components_.size() && components_[raw->listIndex_] == raw)
            components_[raw->listIndex_] = nullptr;
        if (raw->queuedForStart_)
            std::replace(startQueue_.begin(), startQueue_.end(), raw, (Component*)nullptr);
        CancelInvokes(*raw, nullptr);
        StopRoutines(*raw, RoutineHandle{});
        componentsDirty_ = true;
    }
}

void Engine::DestroyNow(GameObject& o) {
    // Tells whether o outlived its own hooks; the rest must not touch it otherwise.
    Ref<GameObject> keep(&o);
    DestroyHierarchy(o);
    if (!keep) return;  // an OnDestroy already freed it
    FreeObject(o);
    // A child is owned by its parent, a root by its scene. The search comes after the hooks, which
    // may have changed that list.
    auto& owner = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == &o; });
    if (it != owner.end()) {
        // Moved out before the erase, so the destructors run at the end of this block, when the
        // list is whole again and no longer holds the object.
        std::unique_ptr<GameObject> dead = std::move(*it);
        owner.erase(it);
    }
}

// The same steps for one component, whose object lives on: hooks first, then the engine's lists,
// then its place in the object.
void Engine::DestroyNow(Component& c) {
    GameObject* o = c.owner_;
    c.destroyPending_ = true;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    SHARDFALL_ASSERT(c.listIndex_ < components_.size() && components_[c.listIndex_] == &c,
                     "a component's index does not match the engine's list");
    if (c.listIndex_ < components_.size() && components_[c.listIndex_] == &c)
        components_[c.listIndex_] = nullptr;
    if (c.queuedForStart_) std::replace(startQueue_.begin(), startQueue_.end(), &c, (Component*)nullptr);
    CancelInvokes(c, nullptr);
    StopRoutines(c, RoutineHandle{});
    componentsDirty_ = true;
    auto it =
        std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o->components_.end()) {
        // As with objects, the component leaves its owner's list before its destructor runs.
        std::unique_ptr<Component> dead = std::move(*it);
        o->components_.erase(it);
    }
}

void Engine::ClearScene(Scene& s) {
    // Roots go in reverse so that later objects, which may refer to earlier ones, go first.
    while (!s.roots_.empty()) {
        GameObject& root = *s.roots_.back();
        // Takes the root off the list itself, which moves the loop on. Roots created by an
        // OnDestroy are caught too, as the loop ends only when none are left.
        DestroyNow(root);
    }
}

// Closes the gaps left by destroyed components, keeping the order. From A, null, B it makes A, B
// and changes B's index from 2 to 1; the hook marks move along so they still match their
// components.
void Engine::CompactComponentList() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[kept] = components_[i];
        skippedHooks_[kept] = skippedHooks_[i];
        components_[kept]->listIndex_ = kept;
        ++kept;
    }
    components_.resize(kept);
    skippedHooks_.resize(kept);
    std::erase(startQueue_, nullptr);
}

void Engine::MoveToPersistent(GameObject& o) {
    if (o.parent_) {
        log::Warn("DontDestroyOnLoad only works for root objects (\"{}\")", o.name());
        return;
    }
    // Already persistent, so a second call changes nothing.
    if (o.scene_ == persistent_.get()) return;
    auto& from = o.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    if (it == from.end()) return;
    // Ownership passes from one scene's root list to the other without destroying anything, so
    // pointers to the object stay valid.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    o.SetSceneOfSubtree(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

// ---- scenes ----

namespace {
// Stands for a scene without content when no loader is set.
struct EmptyScene : PreparedScene {};
}  // namespace

bool Engine::LoadScene(std::string_view name) {
    if (inFrame_) {
        QueueSceneLoad(name, false);  // prepared and activated at the end of this frame
        // True here only means queued; a load that fails later is logged. Outside a frame the
        // result tells whether the scene was really replaced.
        return true;
    }
    std::string error;
    std::unique_ptr<PreparedScene> prepared =
        loader_ ? loader_->Prepare(name, error) : std::make_unique<EmptyScene>();
    // Preparing comes before anything is torn down, so after a failure the active scene is
    // untouched.
    if (!prepared) {
        log::Error("LoadScene: scene \"{}\" could not be loaded: {}", name, error);
        return false;
    }
    ReplaceActiveScene(std::string(name), prepared.get());
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    return QueueSceneLoad(name, true);
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(std::string_view name, bool background) {
    // The operation is shared by the queue and the caller, who can watch its progress and hold
    // back activation.
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::string(name);
    // Background work starts at once, so it runs through the rest of this frame.
    if (loader_ && background) op->job_ = loader_->StartPrepare(name);
    preparing_.push_back(op);
    return op;
}

void Engine::ActivatePendingScene() {
    // Prepare one queued load per frame; activate it once it is ready and allowed.
    for (std::size_t i = 0; i < preparing_.size(); ++i) {
        auto& op = preparing_[i];
        // Background loads advance by one time slice per frame, each of them in the same frame.
        if (op->job_) {
            float done = op->job_->Step(config_.sceneLoadSliceSeconds);
            // With waitForSceneLoads the frame blocks until the job is done, sleeping briefly
            // between slices.
            while (done < 1 && config_.waitForSceneLoads) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                done = op->job_->Step(config_.sceneLoadSliceSeconds);
            }
            if (done < 1) {
                // Preparing fills the first 0.9 of the progress, so a job half done shows 0.45.
                // The last tenth comes with activation.
                op->progress_ = 0.9f * std::max(0.0f, done);
                continue;
            }
            std::string error;
            op->prepared_ = op->job_->Finish(error);
            op->job_.reset();
            if (!op->prepared_) {
                log::Error("LoadSceneAsync: scene \"{}\" could not be loaded: {}", op->scene_, error);
                // Failed also counts as done, so the operation leaves the queue and a waiting
                // caller is released.
                op->failed_ = true;
                op->done_ = true;
                op->progress_ = 1;
                continue;
            }
            op->progress_ = 0.9f;
            continue;  // activation waits for the next frame at the earliest
        }
        // Loads without a job are prepared here in one go, and the break below limits that to one
        // per frame.
        if (!op->prepared_ && !op->failed_) {
            std::string error;
            op->prepared_ = loader_ ? loader_->Prepare(op->scene_, error) : std::make_unique<EmptyScene>();
            if (!op->prepared_) {
                log::Error("LoadSceneAsync: scene \"{}\" could not be loaded: {}", op->scene_, error);
                op->failed_ = true;
                op->done_ = true;
                op->progress_ = 1;
                continue;
            }
            op->progress_ = 0.9f;
            break;  // activation waits for the next frame at the earliest
        }
        // A prepared scene stays queued for as long as its activation is not allowed.
        if (op->prepared_ && op->allowSceneActivation) {
            // Scene callbacks may queue another load, which can move the list's storage and leave
            // op dangling. The copy keeps the operation valid.
            auto keep = op;
            ReplaceActiveScene(keep->scene_, keep->prepared_.get());
            keep->prepared_.reset();
            keep->progress_ = 1;
            keep->done_ = true;
            // One scene swap per frame at most; the others wait their turn.
            break;
        }
    }
    std::erase_if(preparing_, [](auto& op) { return op->done_; });
}

void Engine::ReplaceActiveScene(std::string name, const PreparedScene* prepared) {
    // Persistent objects live in their own scene and are not touched.
    ClearScene(*active_);
    // Carries out destroys that the old scene's OnDestroy hooks requested, before that scene is
    // freed and the new one is built.
    ProcessDestroys();
    active_ = std::make_unique<Scene>(std::move(name));
    // The loader gets only scenes it prepared itself. An EmptyScene may have been made before a
    // loader was set.
    if (loader_ && prepared && !dynamic_cast<const EmptyScene*>(prepared))
        loader_->Build(*prepared, *active_);
    CompactComponentList();
    // Called last, so callbacks see the new scene fully built and already active.
    for (auto& cb : sceneLoaded_) cb(*active_);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}
bool SceneManager::LoadScene(std::string_view name) {
    return Engine::Get().LoadScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Get().LoadSceneAsync(name);
}
void SceneManager::SetLoader(std::unique_ptr<SceneLoader> loader) {
    Engine::Get().SetSceneLoader(std::move(loader));
}
void SceneManager::OnSceneLoaded(std::function<void(Scene&)> cb) {
    Engine::Get().AddSceneLoadedCallback(std::move(cb));
}

}  // namespace engine
