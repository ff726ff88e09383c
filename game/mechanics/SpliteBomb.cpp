/*
 * Trigger marks the bomb spent, asks Directions for the unit vectors to fire along, spawns a
 * bullet for each through Shoot, and removes the object. Angles come either from the custom list
 * or from a start, an end and a count.
 */
#include "game/mechanics/SpliteBomb.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/util/RotationHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(SpliteBomb) {
    type.Field<bool>("isDestroyOldLaser", &SpliteBomb::isDestroyOldLaser)
        .Field("startRotation", &SpliteBomb::startRotation)
        .Field("endRotation", &SpliteBomb::endRotation)
        .Field("laserCount", &SpliteBomb::laserCount)
        .Field("Custem", &SpliteBomb::Custem)
        .Field("CustomRotationList", &SpliteBomb::CustomRotationList)
        .Field("isBoomed", &SpliteBomb::isBoomed);
}

namespace {
// A fan with no spread (or one bullet) would step by 0 for ever; it fires once.
constexpr int kMaxFan = 360;
}  // namespace

// The custom list, when chosen, overrides the fan fields completely; an empty list fires nothing.
std::vector<engine::Vec2> SpliteBomb::Directions() const {
    std::vector<engine::Vec2> out;
    const engine::Vec2 up{0, 1};
    if (Custem) {
        // Custom angles turn counter-clockwise.
        for (float a : CustomRotationList) out.push_back(RotationHelper::RotateVec2(up, a));
        return out;
    }
    // A reversed range fires no bullets, yet Trigger still uses up the bomb.
    if (startRotation > endRotation) return out;
    // Fan angles turn clockwise.
    if (startRotation == 0 && endRotation == 360) {
        if (laserCount <= 0) return out;
        // Dividing by the count leaves out 360, which would repeat 0: 3 bullets go at 0, 120 and
        // 240.
        const float step = 360.0f / static_cast<float>(laserCount);
        // The count limit stops an extra bullet when rounded steps add up to just under 360.
        for (float b = startRotation; b < 360 && static_cast<int>(out.size()) < laserCount; b += step)
            out.push_back(RotationHelper::RotateVec2(up, -b));
        return out;
    }
    // One interval fewer than bullets, so both ends are used: -30 to 30 with 3 bullets steps by 30
    // and gives -30, 0, 30.
    const float step =
        laserCount > 1 ? (endRotation - startRotation) / static_cast<float>(laserCount - 1) : 0;
    if (!(step > 0)) {
        out.push_back(RotationHelper::RotateVec2(up, -startRotation));
        return out;
    }
    // A positive step ends the loop at endRotation; kMaxFan caps the fan if the count is huge.
    for (float b = startRotation; b <= endRotation && static_cast<int>(out.size()) < kMaxFan; b += step)
        out.push_back(RotationHelper::RotateVec2(up, -b));
    return out;
}

void SpliteBomb::Trigger() {
    if (isBoomed) return;
    isBoomed = true;
    for (engine::Vec2 d : Directions()) Shoot(d);
    RemoveTriggerObject();
}

void SpliteBomb::Shoot(engine::Vec2 direction) {
    engine::GameObject* o = TemplatePathConfig::Create(kBulletTemplate);
    // A missing template costs this one bullet; the other directions are still tried.
    if (!o) return;
    const engine::Vec3 at = transform().position();
    o->transform().SetPosition(at);
    if (auto* bullet = o->GetComponent<LazerBullet>()) {
        bullet->moveDir = direction;
        bullet->cutStartPos = at.xy();
        bullet->color = 6;
        // Without a LaserManager the bullet is not big.
        bullet->IsBig = LaserManager::instance && LaserManager::instance->isFaver();
    }
    if (engine::Transform* root = LaserManager::laserRoot.get()) o->transform().SetParent(root, true);
}

}  // namespace game
