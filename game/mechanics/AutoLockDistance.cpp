/*
 * Pulls the object towards its target when the gap exceeds distance, leaves it alone inside that
 * range, and destroys itself when the target is gone.
 */
#include "game/mechanics/AutoLockDistance.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(AutoLockDistance) {
    type.Field("target", &AutoLockDistance::target)
        .Field("distance", &AutoLockDistance::distance)
        .Field("waitFrame", &AutoLockDistance::waitFrame);
}

void AutoLockDistance::Start() {
    if (engine::GameObject* t = target.get()) transform().SetPosition(t->transform().position());
}

void AutoLockDistance::Update() {
    engine::GameObject* t = target.get();
    if (!t) {
        engine::Destroy(this);
        return;
    }
    if (waitFrame > 0) {
        --waitFrame;
        return;
    }
    const engine::Vec2 own = transform().position().xy();
    const engine::Vec2 d = t->transform().position().xy() - own;
    const float len = d.Length();
    if (len > distance) {
        // With distance 1 and the target 4 away, the object covers 3/4 of the gap and ends exactly
        // 1 short.
        const engine::Vec2 p = own + d * ((len - distance) / len);
        transform().SetPosition(engine::Vec3{p.x, p.y, 0});
    }
}

}  // namespace game
