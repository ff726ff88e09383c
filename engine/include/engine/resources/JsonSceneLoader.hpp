#pragma once
// Scenes from assets/scenes/<Name>.scene.json, built through the template loader. Asynchronous
// loads prepare in the background (see BackgroundSceneLoad).
#include <memory>
#include <string_view>

#include "engine/core/SceneManager.hpp"

namespace engine {

class JsonSceneLoader final : public SceneLoader {
  public:
    std::unique_ptr<PreparedScene> Prepare(std::string_view name, std::string& error) override;
    void Build(const PreparedScene& prepared, Scene& into) override;
    // Reads and parses on worker threads, decodes the pictures the scene names there too.
    std::unique_ptr<SceneLoadJob> StartPrepare(std::string_view name) override;
    // The same preparation with all of its work done on the calling thread, in its first Step
    // (what a load costs the main thread without the workers).
    static std::unique_ptr<SceneLoadJob> PrepareOnThisThread(std::string_view name);
};

// Installs a JsonSceneLoader on the current Engine.
void InstallSceneLoader();

}  // namespace engine
