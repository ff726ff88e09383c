#pragma once
// Loading scenes by name. A load replaces the active scene at the end of the frame; objects moved
// to the persistent scene (DontDestroyOnLoad) survive. Asynchronous loads report a progress in
// [0, 1]; with allowSceneActivation off they stop at 0.9 until it is turned on. A loader that
// prepares in the background moves the progress from 0 to 0.9 as its work gets done.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// What a scene loader prepares ahead of activation (parsed and validated content).
struct PreparedScene {
    virtual ~PreparedScene() = default;
};

// One scene being prepared in the background. The engine steps it on the main thread once a
// frame, at the end of the frame, until it is done; the heavy work runs on other threads.
class SceneLoadJob {
  public:
    virtual ~SceneLoadJob() = default;
    // Does the main thread's share of the work (uploads, merging into caches) within about
    // `budgetSeconds`, and returns the share of the whole preparation done so far, in [0, 1]; 1
    // once it is finished (or has failed).
    virtual float Step(double budgetSeconds) = 0;
    // After Step returned 1: the prepared scene, or nullptr with `error` set.
    virtual std::unique_ptr<PreparedScene> Finish(std::string& error) = 0;
};

class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    // Starts preparing a scene in the background; nullptr when this loader prepares on the main
    // thread only (Prepare at the end of a frame).
    virtual std::unique_ptr<SceneLoadJob> StartPrepare(std::string_view /*name*/) { return nullptr; }
    // Parses and checks a scene; nullptr (with `error` set) when it cannot be loaded.
    virtual std::unique_ptr<PreparedScene> Prepare(std::string_view name, std::string& error) = 0;
    // Creates the prepared scene's objects in `into`.
    virtual void Build(const PreparedScene& prepared, Scene& into) = 0;
};

class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;

  private:
    friend class Engine;
    std::string scene_;
    std::unique_ptr<PreparedScene> prepared_;
    std::unique_ptr<SceneLoadJob> job_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
  public:
    static Scene& GetActiveScene();
    // Outside a frame the scene loads at once; inside one, at the end of the frame.
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static void SetLoader(std::unique_ptr<SceneLoader> loader);
    // Called after a scene has been built and made active.
    static void OnSceneLoaded(std::function<void(Scene&)> callback);
};

}  // namespace engine
