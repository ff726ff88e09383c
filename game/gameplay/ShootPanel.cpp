/*
 * Passes presses of this object's button to the current level's LevelConfig::Shoot; with no level
 * live, a press does nothing.
 */
#include "game/gameplay/ShootPanel.hpp"

#include "engine/core/Reflection.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(ShootPanel) {}

void ShootPanel::Awake() {
    CompmentHelper::SetButtonCall(&transform(), [this] { shoot(); });
}

void ShootPanel::shoot() {
    if (LevelConfig::instance) LevelConfig::instance->Shoot();
}

}  // namespace game
