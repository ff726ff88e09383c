/*
 * Holds the live level's parts and fires its cannons. Awake finds the named children and gathers
 * the cannons, after which LaserManager::InitGame sets the bullet count and calls ResetColor. A
 * tap enters through Shoot and costs one bullet, while Update fires volleys without using bullets
 * as long as LaserManager's EnergyShootingTime is above zero. Both go through CannonsShoot, and
 * the volleys lower that shared counter until normal taps work again.
 */
#include "game/gameplay/LevelConfig.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/Cannon.hpp"
#include "game/gameplay/ColorConfig.hpp"
#include "game/gameplay/ColorData.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/WhiteBlink.hpp"
#include "game/util/SpriteHelper.hpp"

#include "game/hud/TapTheScreenUI.hpp"

namespace game {

SHARDFALL_COMPONENT(LevelConfig) {
    type.Field("_BulletNum", &LevelConfig::_BulletNum)
        .Field("BulletNumToSet", &LevelConfig::BulletNumToSet)
        .Field("complitePercent", &LevelConfig::complitePercent)
        .Field("IsClosePhysicFast", &LevelConfig::IsClosePhysicFast);
}

namespace {
const engine::StaticReset kReset([] {
    LevelConfig::instance = nullptr;
    LevelConfig::targetRoot.reset();
});

// Looks at direct children only and returns the first exact match, or null, so a part nested
// deeper in the template is not found.
engine::Transform* DirectChild(engine::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i)
        if (root.GetChild(i)->gameObject().name() == name) return root.GetChild(i);
    return nullptr;
}
}  // namespace

// Three retries already reach the cap of 9. With BulletNumToSet unset, two retries give 20 + 6 =
// 26, and four or more give 29.
int LevelConfig::FullBulletCount(int bulletNumToSet, int reTryTime) {
    return (bulletNumToSet != 0 ? bulletNumToSet : 20) + (reTryTime < 4 ? 3 * reTryTime : 9);
}

void LevelConfig::Awake() {
    instance = this;
    // Zero means unset and leaves the template's own _BulletNum in place.
    if (BulletNumToSet != 0) _BulletNum = BulletNumToSet;
    if (complitePercent <= 0) complitePercent = 74;

    auto& root = transform();
    // targetRoot is static, so from here on it points into this level, even for code still running
    // in the one before.
    targetRoot = DirectChild(root, "target");
    cannonRoot = DirectChild(root, "cannon");
    staticBoxRoot = DirectChild(root, "staticBox");
    BGRoot = DirectChild(root, "BG");
    engine::Transform* wall = DirectChild(root, "Wall");
    // Templates may name the wall part either way; "Wall" wins when both exist.
    WallRoot = wall ? wall : DirectChild(root, "Wall1");

    cannonsList.clear();
    if (cannonRoot) {
        for (int i = 0; i < cannonRoot->childCount(); ++i) {
            auto& child = cannonRoot->GetChild(i)->gameObject();
            // A child that is a cannon itself is taken alone; its own children are not searched.
            if (auto* c = child.GetComponent<Cannon>()) {
                cannonsList.emplace_back(c);
                continue;
            }
            // A group of cannons; deeper levels are not searched.
            for (int j = 0; j < child.transform().childCount(); ++j)
                if (auto* c = child.transform().GetChild(j)->gameObject().GetComponent<Cannon>())
                    cannonsList.emplace_back(c);
        }
    }
}

void LevelConfig::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Two timers run in turn: autoLaserCDDelay, restarted by LaserManager::EnergyShooting, holds back
// the start, then autoLaserCD spaces the volleys.
void LevelConfig::Update() {
    LaserManager* lm = LaserManager::instance;
    if (!lm || lm->EnergyShootingTime <= 0) return;
    const float dt = engine::Time::deltaTime();
    autoLaserCDDelay.Update(dt);
    if (!autoLaserCDDelay.IsColdDown()) return;
    autoLaserCD.Update(dt);
    if (!autoLaserCD.IsColdDown()) return;
    CannonsShoot(true);
    autoLaserCD.IntoCoolDown(0);
    // Each cannon in a volley uses one shot. With 20 shots and 3 cannons the counter goes 20, 17
    // and so on to 2, then to -1, so the seventh volley ends it.
    lm->EnergyShootingTime -= static_cast<int>(cannonsList.size());
    if (lm->EnergyShootingTime <= 0) {
        // The last volley can overshoot, so the counter goes back to zero before listeners read
        // it.
        lm->EnergyShootingTime = 0;
        auto& bus = EventDispacher::GetInstance();
        bus.send(GameEvent::flushEnergyShooting);
        bus.send(GameEvent::FlushEnergy);
    }
}

// A tap costs one bullet however many cannons fire, and does nothing during energy shooting or
// with no bullets left.
void LevelConfig::Shoot() {
    const LaserManager* lm = LaserManager::instance;
    if ((lm && lm->EnergyShootingTime > 0) || _BulletNum <= 0) return;
    CannonsShoot(false);
    _BulletNum = std::max(_BulletNum - 1, 0);
    EventDispacher::GetInstance().send(GameEvent::FlushBulletNum);
    if (TapTheScreenUI::ui) TapTheScreenUI::ui->HideVisible();
}

void LevelConfig::CannonsShoot(bool isAutoShoot) {
    // A cannon's shot can add objects; copy the list so that it cannot change under the loop.
    const auto cannons = cannonsList;
    for (const auto& c : cannons)
        if (c) c->Shoot(isAutoShoot);
}

// Sets the count back to full for the current retries; bullets still left are not added on top.
void LevelConfig::AddBullet() {
    const int retries = LaserManager::instance ? LaserManager::instance->reTryTime : 0;
    _BulletNum = FullBulletCount(BulletNumToSet, retries);
    EventDispacher::GetInstance().send(GameEvent::FlushBulletNum);
}

// Same refill as AddBullet, but it sends no event, so the caller has to refresh the display.
void LevelConfig::ResetBullet(int reTryTime) {
    _BulletNum = FullBulletCount(BulletNumToSet, reTryTime);
}

// The theme follows the level number in LaserManager, so that has to be set first. Without a
// config, manager or theme the template's colours stay.
void LevelConfig::ResetColor() {
    if (!ColorConfig::instance || !LaserManager::instance) return;
    ColorData* theme = ColorConfig::instance->GetColorData(LaserManager::instance->level);
    if (!theme) return;
    theme->SetWallColor(WallRoot.get());
    theme->SetTargetColor(targetRoot.get());
    // Static boxes share the wall colour.
    theme->SetWallColor(staticBoxRoot.get());
    theme->SetTargetBG(BGRoot.get());
    theme->SetCannon(cannonRoot.get());
    theme->SetComboBG(BGRoot.get());
    // Static, so wall blinks take this level's colour until the next theme is applied.
    WhiteBlink::TargetWhiteColor = theme->c3;
}

void LevelConfig::ChangeSPr(bool isREd) {
    for (const auto& c : cannonsList) {
        // Cannons that are gone or have no sprite are skipped.
        if (!c || !c->cannonSPr) continue;
        SpriteHelper::ChangeTextrue(isREd ? "Image/Planet/wq_03" : "Image/Planet/wq_01", *c->cannonSPr,
                                    engine::Vec2{0.11f, 0.5f});
        if (isREd) c->PlayRed();
    }
}

}  // namespace game
