/*
 * Moves a bullet and turns its track into cuts. A wall hit, a trigger or leaving the field calls
 * CheckSlice, which cuts from cutStartPos to the new point and then moves cutStartPos there, so
 * consecutive segments join. SlicePoints passes the segment to the cutter and adds the returned
 * count to the combo and piece totals in LaserManager. After End has set ended_, the movement and
 * hit callbacks return early.
 */
#include "game/gameplay/LazerBullet.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/audio/SoundConfig.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/WhiteBlink.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/RandomHelper.hpp"

#include "game/mechanics/GameTrigger.hpp"
#include "game/slicing/LaserCutter.hpp"
#include "game/slicing/SparkParticle.hpp"

namespace game {

SHARDFALL_COMPONENT(LazerBullet) {
    type.Field("moveDir", &LazerBullet::moveDir)
        .Field("cutStartPos", &LazerBullet::cutStartPos)
        .Field("changeDirTime", &LazerBullet::changeDirTime)
        .Field("forceLength", &LazerBullet::forceLength)
        .Field("color", &LazerBullet::color)
        .Field("IsBig", &LazerBullet::IsBig);
}

namespace {
const engine::StaticReset kReset([] { LazerBullet::sliceOverride = nullptr; });
}  // namespace

void LazerBullet::Start() {
    body = GetComponent<engine::Rigidbody2D>();
    // The first launch uses the fixed speed; later pushes use forceLength, which a template can
    // change.
    if (body) body->SetVelocity(moveDir * kStartSpeed);
}

void LazerBullet::addForce() {
    if (body) body->SetVelocity(moveDir * forceLength);
}

void LazerBullet::RandAddForce() {
    moveDir = {RandomHelper::RangeMinuseXToPluseX(1), RandomHelper::RangeMinuseXToPluseX(1)};
    addForce();
}

void LazerBullet::Update() {
    if (ended_) return;
    // Sets the velocity again at intervals, so that speed or direction lost in physics contacts
    // does not last.
    cd.Update(engine::Time::deltaTime());
    if (cd.IsColdDown()) {
        cd.IntoCoolDown(0);
        addForce();
    }
    checkDelete();
}

void LazerBullet::checkDelete() {
    const engine::Vec2 p = transform().position().xy();
    if (p.y < -kFieldHalfHeight || p.y > kFieldHalfHeight || p.x > kFieldHalfWidth ||
        p.x < -kFieldHalfWidth) {
        // Cuts the last stretch before the bullet goes, or a piece between the last hit and the
        // edge would stay whole.
        CheckSlice(p);
        End();
    }
}

// Mirrors the direction about the surface and needs a unit normal. Moving (-1, 0) into a wall with
// normal (1, 0) has a dot product of -1, which gives (1, 0).
void LazerBullet::changeDir(engine::Vec2 normalDir) {
    moveDir = moveDir - normalDir * (2 * engine::Vec2::Dot(moveDir, normalDir));
}

void LazerBullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (ended_ || !collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (!IsWallLayer(layer)) return;
    // Without a contact there is no normal to reflect from, so the bullet leaves in a random
    // direction. This makes no cut and uses up no bounce.
    if (collision.contacts.empty()) {
        RandAddForce();
        return;
    }
    const engine::ContactPoint2D& contact = collision.contacts.front();
    if (layer == 10 && LaserManager::instance && LaserManager::instance->SumCombo >= 50)
        CompmentHelper::GetOrAddCompment<WhiteBlink>(*collision.gameObject).StartBlink();
    // The direction changes before addForce, which builds the new velocity from moveDir.
    changeDir(contact.normal);
    SoundConfig::Play(SoundConfig::Water(changeDirTime));
    CheckSlice(contact.point);
    addForce();
    // With the default of 100, the hundredth reflection still cuts and then ends the bullet.
    changeDirTime -= 1;
    if (changeDirTime <= 0) End();
}

void LazerBullet::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (entered && entered.get() == collision.gameObject) entered.reset();
}

void LazerBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    if (ended_) return;
    auto* trigger = other.gameObject().GetComponent<GameTrigger>();
    if (!trigger) return;
    trigger->Trigger();
    // The track is cut up to the trigger even when the bullet flies on, so the next segment starts
    // here.
    CheckSlice(transform().position().xy());
    if (trigger->isDestroyOldLaser) End();
}

void LazerBullet::CheckSlice(engine::Vec2 pos) {
    // Hit flashes are always the small spark, even for big bullets.
    SparkParticle::Spawn(RandomHelper::Range(0, 360), {pos.x, pos.y, -10}, color, false);
    SlicePoints(cutStartPos, pos);
    // Moves on even when nothing was cut; otherwise the next segment would skip the corner and run
    // straight from an older point.
    cutStartPos = pos;
}

// A recorder in sliceOverride takes the place of the cutter; with neither, the count stays 0. The
// combo grows by the returned count and not by one per cut, so a result of 3 adds 3.
void LazerBullet::SlicePoints(engine::Vec2 ptA, engine::Vec2 ptB) {
    int n = 0;
    if (sliceOverride) {
        n = sliceOverride(ptA, ptB, color, IsBig);
    } else if (LaserCutter::instance) {
        n = LaserCutter::instance->LinearSlice(ptA, ptB, color, IsBig);
    }
    // A miss makes no sound and leaves the combo as it was.
    if (n <= 0) return;
    SoundConfig::Play(IsBig ? SoundConfig::splite3 : (n % 2 ? SoundConfig::splite1 : SoundConfig::splite2));
    if (LaserManager* lm = LaserManager::instance) {
        lm->SumCombo += n;
        lm->piecesMade += n;
    }
    auto& bus = EventDispacher::GetInstance();
    bus.send(GameEvent::FlushCombo);
    bus.send(GameEvent::FlushClickpercent);
}

void LazerBullet::End() {
    if (ended_) return;
    // The object can still get callbacks before it is removed, and the flag keeps those from
    // cutting or ending it again.
    ended_ = true;
    engine::Destroy(&gameObject());
}

}  // namespace game
