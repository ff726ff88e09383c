/*
 * Gives triggers their common ending: the colliders go off at once, and then the whole object is
 * handed over for destruction.
 */
#include "game/mechanics/GameTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/physics/Collider2D.hpp"

namespace game {

SHARDFALL_COMPONENT(GameTrigger) {
    type.Field("isDestroyOldLaser", &GameTrigger::isDestroyOldLaser);
}

void GameTrigger::RemoveTriggerObject() {
    for (auto* c : gameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(false);
    engine::Destroy(&gameObject());
}

}  // namespace game
