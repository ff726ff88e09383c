/*
 * Fires bullets from a muzzle object found in the cannon's hierarchy. FindParts fills in missing
 * references, ShootDir turns the centre and muzzle positions into a direction, and Shoot picks a
 * template from the combo, creates the bullet and sets it up. LaserManager supplies the combo and
 * the isFaver state; without an instance the combo counts as 0 and the bullet is not big.
 */
#include "game/gameplay/Cannon.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LazerBullet.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(Cannon) {
    type.Field("cannonPos", &Cannon::cannonPos)
        .Field("cannonSPr", &Cannon::cannonSPr)
        .Field("path", &Cannon::path);
}

void Cannon::Start() {
    FindParts();
}

// Can run twice, from an early Shoot and again from Start. The path is looked up afresh each time,
// but the muzzle and sprite only while they are empty, so authored references win.
void Cannon::FindParts() {
    path = GetComponent<engine::PathTween>();
    auto& t = transform();
    // The muzzle is the second child of the first child, so the holder needs at least two
    // children.
    if (!cannonPos && t.childCount() > 0 && t.GetChild(0)->childCount() > 1)
        cannonPos = &t.GetChild(0)->GetChild(1)->gameObject();
    if (!cannonSPr && t.childCount() > 0) {
        engine::Transform* holder = t.GetChild(0);
        // With a single child, the sprite is sought one level deeper, on that child's first child;
        // otherwise on the first child itself.
        if (t.childCount() == 1) holder = holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
        if (holder) cannonSPr = holder->gameObject().GetComponent<engine::SpriteRenderer>();
    }
}

engine::Vec2 Cannon::ShootDir() const {
    // Without a muzzle the direction is the zero vector.
    if (!cannonPos) return {};
    return (cannonPos->transform().position().xy() - transform().position().xy()).Normalized();
}

void Cannon::Shoot(bool isAutoShoot) {
    // A cannon may fire in the frame it was made, before its own first frame.
    if (!started()) FindParts();
    if (!cannonPos) {
        engine::log::Error("Cannon {}: no muzzle to fire from", gameObject().name());
        return;
    }
    const LaserManager* lm = LaserManager::instance;
    const int combo = lm ? lm->SumCombo : 0;
    // One number selects both the template name and the bullet's colour. An automatic shot takes
    // 6; otherwise a combo of 19 still gives 1, and from 20 on the number is drawn at random.
    const int c = isAutoShoot ? 6 : (combo >= 20 ? RandomHelper::RangeInt(2, 4) : 1);
    engine::GameObject* obj =
        TemplatePathConfig::Create(std::string(TemplatePathConfig::lazerBullet) + std::to_string(c));
    if (!obj) return;
    auto* bullet = obj->GetComponent<LazerBullet>();
    if (!bullet) {
        engine::log::Error("Cannon {}: bullet template {} has no LazerBullet", gameObject().name(), c);
        // The object has already been created, so it must be removed here or it would stay behind.
        engine::Destroy(obj);
        return;
    }
    bullet->color = c;
    bullet->IsBig = lm && lm->isFaver();
    obj->transform().SetPosition(cannonPos->transform().position().xy());
    bullet->moveDir = ShootDir();
    // This is the cannon's centre, while the bullet appears at the muzzle; moveDir points from the
    // one to the other.
    bullet->cutStartPos = transform().position().xy();
    if (LaserManager::laserRoot) obj->transform().SetParent(LaserManager::laserRoot.get(), true);
}

void Cannon::PlayRed() {
    if (!cannonPos) return;
    engine::GameObject* fx = TemplatePathConfig::Create("DbAni/TX/ShootEffect");
    if (!fx) return;
    // The effect becomes a sibling of the muzzle, so the muzzle's local position means the same
    // place for both.
    fx->transform().SetParent(cannonPos->transform().parent(), false);
    fx->transform().SetLocalPosition(cannonPos->transform().localPosition());
    fx->transform().SetLocalScale({1, 1, 1});
}

}  // namespace game
