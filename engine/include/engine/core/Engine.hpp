#pragma once
// The engine: owns the scenes, the component lists and the systems (physics, input, render...),
// and runs the frame. One Engine is current at a time; tearing it down resets every registered
// static so each test starts clean.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {

class Component;
class GameObject;
class Scene;

struct EngineConfig {
    float fixedFrameTime = 1.0f / 60.0f;  // the frame time of headless runs
    float fixedDeltaTime = 1.0f / 60.0f;  // the physics step
    int maxFixedStepsPerFrame = 8;        // a long frame is clamped rather than spiralling
    std::uint32_t seed = 12345;
    std::string firstSceneName = "Main";
    // Main-thread time a background scene load may take each frame (uploads, merging).
    double sceneLoadSliceSeconds = 0.004;
    // Headless runs wait for a background load at the end of the frame it was asked in, so the
    // same input switches scenes in the same frame every run.
    bool waitForSceneLoads = false;
};

// A subsystem the engine drives at fixed points of the frame.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}      // 1. input state
    virtual void FixedStep(float) {}  // 2. after FixedUpdate of the components
    virtual void LateFrame() {}       // 4b. after LateUpdate (tweens, animation sampling)
    virtual void Render() {}          // 5.
    virtual void EndFrame() {}        // 6. after pending destroys
};

// Registers a reset run whenever an Engine is torn down (for statics of the engine and the game).
struct StaticReset {
    explicit StaticReset(std::function<void()> reset);
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();  // the current engine; a programming error when there is none

    void Frame(float dt);
    void Frame() { Frame(config_.fixedFrameTime); }
    void Run(int frames);
    bool inFrame() const { return inFrame_; }

    const EngineConfig& config() const { return config_; }
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    std::mt19937& random() { return rng_; }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back({TypeSlot<T>(), std::move(s)});
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        // By type slot: a number compare per system, where type_index would compare names.
        const std::uint32_t slot = TypeSlot<T>();
        for (auto& s : systems_)
            if (s.slot == slot) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    template <class T>
    T& GetOrAddSystem() {
        if (auto* s = GetSystem<T>()) return *s;
        return AddSystem<T>();
    }

    // Time (read through engine::Time).
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double time = 0, unscaledTime = 0, fixedAccumulator = 0;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return clock_; }

  private:
    // What only the object model and the scene manager call; games use their public faces.
    friend class AwakeSuspension;
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend void Destroy(GameObject* object, float delay);
    friend void Destroy(Component* component, float delay);
    friend void DontDestroyOnLoad(GameObject* object);

    void SuspendAwake() { ++awakeSuspended_; }
    void ResumeAwake(GameObject& root);
    void RegisterComponent(Component& c);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void ScheduleDestroy(GameObject* o, float delay);
    void ScheduleDestroy(Component* c, float delay);
    void MoveToPersistent(GameObject& o);
    void ScheduleInvoke(Component& owner, std::string name, float delay, float repeat,
                        std::function<void()> fn);
    void CancelInvokes(const Component& owner, const std::string* name);
    bool HasInvoke(const Component& owner, std::string_view name) const;
    RoutineHandle AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner, RoutineHandle only);
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    void SetSceneLoader(std::unique_ptr<SceneLoader> loader) { loader_ = std::move(loader); }
    void AddSceneLoadedCallback(std::function<void(Scene&)> cb) { sceneLoaded_.push_back(std::move(cb)); }

    struct SystemEntry {
        std::uint32_t slot;  // TypeSlot of the system's type
        std::unique_ptr<EngineSystem> system;
    };
    struct Invocation {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string name;
        double due;
        float repeat;
        std::uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::uint64_t id;
        Routine routine;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void RunStarts();
    void RunInvokes();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyNow(GameObject& o);
    void DestroyNow(Component& c);
    void DestroyHierarchy(GameObject& o);
    void FreeObject(GameObject& o);
    void ActivatePendingScene();
    std::shared_ptr<AsyncOperation> QueueSceneLoad(std::string_view name, bool background);
    void ReplaceActiveScene(std::string name, const PreparedScene* prepared);
    void ClearScene(Scene& s);
    void CompactComponentList();
    // Calls one frame hook on the started, active components, in creation order.
    void RunFrameHook(std::uint8_t hook, void (Component::*call)());

    EngineConfig config_;
    Clock clock_;
    std::mt19937 rng_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<SystemEntry> systems_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // Beside each entry: the frame hooks its type leaves alone, so the loops skip it unread.
    std::vector<std::uint8_t> skippedHooks_;
    std::vector<Component*> startQueue_;
    int awakeSuspended_ = 0;
    std::vector<Invocation> invokes_;
    std::vector<RoutineEntry> routines_;
    std::vector<PendingDestroy> destroys_;
    // Scratch of RunInvokes and ProcessDestroys, kept for its storage so a frame allocates nothing.
    std::vector<std::pair<double, std::uint64_t>> dueInvokes_;  // due time, sequence number
    std::vector<Ref<Object>> dueDestroys_;
    // Scratch of ResumeAwake and DestroyHierarchy (every piece of a cut wakes, every cut object
    // goes), taken the same way.
    std::vector<GameObject*> wakeStack_, hierarchy_;
    std::vector<Ref<Object>> hierarchyComponents_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<std::function<void(Scene&)>> sceneLoaded_;
    std::vector<std::shared_ptr<AsyncOperation>> preparing_;
    std::uint64_t nextSeq_ = 1;
    bool inFrame_ = false;
    bool componentsDirty_ = false;
};

// Holds back Awake of the components made while it lives, so a whole hierarchy can be built and
// wired first (templates, copies, pieces). `Wake(root)` ends it and wakes the subtree of `root` in
// hierarchy order, unless an outer suspension still holds; leaving the scope without it ends the
// suspension and wakes nothing. Suspensions nest and must all end within the frame.
class AwakeSuspension {
  public:
    AwakeSuspension() : AwakeSuspension(Engine::Get()) {}
    explicit AwakeSuspension(Engine& engine) : engine_(&engine) { engine_->SuspendAwake(); }
    ~AwakeSuspension();
    AwakeSuspension(const AwakeSuspension&) = delete;
    AwakeSuspension& operator=(const AwakeSuspension&) = delete;

    void Wake(GameObject& root);

  private:
    Engine* engine_;
    bool ended_ = false;
};

}  // namespace engine
