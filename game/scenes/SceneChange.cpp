/*
 * Loads the scene called SceneName in the background and switches to it after a minimum wait.
 * Nothing happens until StartLoadScene is called; Update then waits for the load and the timer,
 * clears the skeleton caches, allows activation and hides the old canvas and map.
 */
#include "game/scenes/SceneChange.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/skeleton/SkeletonFactory.hpp"

namespace game {

SHARDFALL_COMPONENT(SceneChange) {
    type.Field("SceneName", &SceneChange::SceneName);
}

namespace {
const engine::StaticReset kReset([] {
    SceneChange::ClearAnimationFactory = &SceneChange::ClearSkeletonCaches;
});
}  // namespace

void SceneChange::ClearSkeletonCaches() {
    engine::skeleton::SkeletonFactory::Instance().Clear();
}

void SceneChange::StartLoadScene() {
    // A repeated call would start a second load and restart the wait.
    if (IsTabStart) return;
    IsTabStart = true;
    WaitLoad.IntoCoolDown(0);
    async = engine::SceneManager::LoadSceneAsync(SceneName);
    async->allowSceneActivation = false;
}

void SceneChange::Update() {
    if (!async) return;
    WaitLoad.Update(engine::Time::deltaTime());
    // A load that failed has been reported by the engine; the scene stays as it is.
    if (async->failed() || async->progress() < 0.9f || !WaitLoad.IsColdDown()) return;
    if (ClearAnimationFactory) ClearAnimationFactory();
    engine::log::Info("sceneChanged  async.allowSceneActivation _------------ {:.3f}", engine::Time::time());
    async->allowSceneActivation = true;
    // The steps above can repeat if Update runs again before the switch; the hiding below is done
    // once.
    if (IsDeActiveSecen) return;
    IsDeActiveSecen = true;
    if (auto* canvas = engine::GameObject::Find("Canvas")) canvas->SetActive(false);
    if (auto* map = engine::GameObject::Find("GameMap")) map->SetActive(false);
}

}  // namespace game
