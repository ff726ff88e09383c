/*
 * Counts destroyTime down and then destroys the whole object, on the first update if the time
 * starts at 0.
 */
#include "game/mechanics/AutoDestroy.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(AutoDestroy) {
    type.Field("destroyTime", &AutoDestroy::destroyTime);
}

void AutoDestroy::Update() {
    if (destroyTime > 0)
        destroyTime -= engine::Time::deltaTime();
    else
        engine::Destroy(&gameObject());
}

}  // namespace game
