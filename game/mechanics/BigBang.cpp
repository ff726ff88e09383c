/*
 * Runs a blast as a fixed sequence: mark itself spent, shatter, collect the overlapped objects,
 * push them and set off other bombs, then remove its own object. A chained bomb runs its whole
 * blast nested inside this one, so objects collected here may be gone by their turn.
 */
#include "game/mechanics/BigBang.hpp"

#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/slicing/LaserCutter.hpp"
#include "game/util/RotationHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(BigBang) {
    type.Field<bool>("isDestroyOldLaser", &BigBang::isDestroyOldLaser)
        .Field("force", &BigBang::force)
        .Field("round", &BigBang::round)
        .Field("isBoomed", &BigBang::isBoomed);
}

void BigBang::Awake() {
    // A collider assigned in the level data wins over the one found on this object.
    if (!round) round = GetComponent<engine::CircleCollider2D>();
}

void BigBang::Trigger() {
    if (isBoomed) return;
    // Must be set before the chain below, or two bombs in reach of each other would call back and
    // forth without end.
    isBoomed = true;
    const engine::Vec2 p = transform().position().xy();
    // The authored radius, not scaled: levels are tuned to it.
    const float r = round ? round->radius : 0.0f;

    if (LaserCutter* cutter = LaserCutter::instance) {
        cutter->ExplodeInPoint(p);
        // With r = 2 the first point is p + (0, 2); without a collider r is 0 and all points fall
        // on p.
        for (float deg : std::array<float, 6>{0, 60, 120, 180, 240, 300})
            cutter->ExplodeInPoint(p + RotationHelper::RotateVec2({0, 1}, deg) * r);
    }

    // After the shatter, so its pieces are pushed too.
    std::vector<engine::Ref<engine::GameObject>> hit;
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(p, r)) {
        engine::GameObject* o = &c->gameObject();
        // One push per object, however many colliders it has.
        bool seen = false;
        for (const auto& h : hit) seen = seen || h.get() == o;
        if (!seen) hit.emplace_back(o);
    }
    for (const auto& ref : hit) {
        engine::GameObject* o = ref.get();
        if (!o || o == &gameObject() || o->GetComponent<LazerBullet>()) continue;
        // The offset is normalized, so the push is equally strong at any distance.
        if (auto* body = o->GetComponent<engine::Rigidbody2D>())
            body->AddForceAtPosition((o->transform().position().xy() - p).Normalized() * force, p);
        if (auto* other = o->GetComponent<BigBang>()) other->Trigger();
    }
    RemoveTriggerObject();
}

}  // namespace game
