#include "engine/resources/JsonSceneLoader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "resources/BackgroundSceneLoad.hpp"
#include "resources/TemplateCache.hpp"
#include "resources/WorkerPool.hpp"

namespace engine {

namespace {
struct JsonScene final : PreparedScene {
    // Shared so that a cache reset between preparing and activating cannot pull it away.
    std::shared_ptr<const TemplateDescription> description;
};
}  // namespace

std::unique_ptr<PreparedScene> JsonSceneLoader::Prepare(std::string_view name, std::string& error) {
    auto description = detail::LoadCached(name, true, error);
    if (!description) return nullptr;
    auto prepared = std::make_unique<JsonScene>();
    prepared->description = std::move(description);
    return prepared;
}

namespace {
std::unique_ptr<SceneLoadJob> MakeJob(std::string_view name, detail::WorkerPool* pool) {
    // Once the job has filled the caches, the plain Prepare finds everything there.
    auto finish = [scene = std::string(name)](std::string& error) {
        return JsonSceneLoader{}.Prepare(scene, error);
    };
    return std::make_unique<detail::BackgroundSceneLoad>(std::string(name), std::move(finish), pool);
}
}  // namespace

std::unique_ptr<SceneLoadJob> JsonSceneLoader::StartPrepare(std::string_view name) {
#ifdef __EMSCRIPTEN__
    // A page without shared memory has no threads: the load runs on this one.
    return MakeJob(name, nullptr);
#else
    return MakeJob(name, &detail::WorkerPool::Shared());
#endif
}

std::unique_ptr<SceneLoadJob> JsonSceneLoader::PrepareOnThisThread(std::string_view name) {
    return MakeJob(name, nullptr);
}

void JsonSceneLoader::Build(const PreparedScene& prepared, Scene& into) {
    const auto* scene = dynamic_cast<const JsonScene*>(&prepared);
    if (!scene) return;
    // Objects are made in the active scene, which is the one being built.
    if (&into != &Engine::Get().activeScene()) {
        log::Error("JsonSceneLoader: scene \"{}\" is not the active scene", into.name());
        return;
    }
    detail::BuildScene(*scene->description);
}

void InstallSceneLoader() {
    SceneManager::SetLoader(std::make_unique<JsonSceneLoader>());
}

}  // namespace engine
