#pragma once
// Internal to engine/resources: one scene prepared in the background. A worker reads and parses
// the scene file, the templates nested in it and the templates its fields name, and finds the
// pictures they name; other workers decode those pictures. The main thread only merges the
// parsed descriptions into the template cache and hands the decoded pictures to the texture
// cache and the GPU, a few per frame within its time slice.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/resources/TemplateDescription.hpp"

namespace engine {
class Texture2D;
}

namespace engine::detail {

class WorkerPool;

class BackgroundSceneLoad final : public SceneLoadJob {
  public:
    // Makes the prepared scene once everything is cached (the loader's own Prepare).
    using Finisher = std::function<std::unique_ptr<PreparedScene>(std::string& error)>;

    // With no pool, all the work runs inside the first Step, on the calling thread (the same
    // load on the main thread alone, for comparison).
    BackgroundSceneLoad(std::string scene, Finisher finish, WorkerPool* pool);
    ~BackgroundSceneLoad() override;

    float Step(double budgetSeconds) override;
    std::unique_ptr<PreparedScene> Finish(std::string& error) override;

    // What the load found to prepare (for tests and the benchmark).
    std::size_t templateCount() const { return templateCount_; }
    std::size_t pictureCount() const { return pictureCount_; }

  private:
    struct Parsed {
        std::string path;
        bool isScene = false;
        std::shared_ptr<const TemplateDescription> description;
        std::string error;
    };
    struct Picture {
        std::string path;
        std::filesystem::path file;
        std::shared_ptr<Texture2D> texture;
        bool decoded = false;
        bool uploaded = false;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        int pending = 0;
        std::atomic<bool> cancel{false};
        bool parsed = false;
        bool decodePixels = true;  // else the pictures keep their files until their pixels are read
        std::vector<Parsed> descriptions;
        std::vector<Picture> pictures;  // sized once by the parse; slots filled by the decodes
    };

    // On a worker of `pool`, counted in `state`; at once on this thread without a pool.
    static void Run(const std::shared_ptr<State>& state, WorkerPool* pool, std::function<void()> task);
    void Merge();
    static void Parse(const std::shared_ptr<State>& state, const std::string& scene, WorkerPool* pool);

    std::string scene_;
    Finisher finish_;
    WorkerPool* pool_;
    std::filesystem::path root_;
    std::shared_ptr<State> state_;
    bool merged_ = false;
    std::size_t uploaded_ = 0;  // pictures handed over (or given up) so far
    std::size_t templateCount_ = 0, pictureCount_ = 0;
};

}  // namespace engine::detail
