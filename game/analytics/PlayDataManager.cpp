/*
 * Keeps the start time of a level and gives the whole seconds passed since then.
 * SaveLevelStartTime has to run before GetLevelCompliteDeltaTime, or the count runs from the
 * clock's zero.
 */
#include "game/analytics/PlayDataManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(PlayDataManager) {
    type.Field("LevelStartTime", &PlayDataManager::LevelStartTime);
}

namespace {
const engine::StaticReset kReset([] { PlayDataManager::Instance = nullptr; });

int WholeSecondsSinceStart() {
    return static_cast<int>(engine::Time::unscaledTime());
}
}  // namespace

void PlayDataManager::Awake() {
    Instance = this;
}

void PlayDataManager::OnDestroy() {
    // A later component may have taken over Instance, and destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void PlayDataManager::SaveLevelStartTime() {
    LevelStartTime = WholeSecondsSinceStart();
}

// Both ends are cut to whole seconds before subtracting: a start at 12.9 and an end at 47.2 give
// 47 - 12 = 35, although 34.3 seconds passed.
int PlayDataManager::GetLevelCompliteDeltaTime() const {
    return WholeSecondsSinceStart() - LevelStartTime;
}

}  // namespace game
