/*
 * Moves an object along posList one leg at a time, interpolating from startPos to the waypoint at
 * PosIndex. Start settles the list and the first leg's duration. Update first uses up the delay
 * and the pause, each returning early, and then travels. On arrival the waypoint becomes the new
 * startPos, PosIndex moves on and the next duration is worked out. Loop counts the passes left,
 * with -1 for endless.
 */
#include "game/mechanics/AutoMove.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/PathTween.hpp"

namespace game {

SHARDFALL_COMPONENT(AutoMove) {
    type.Field("IsUseDoPath", &AutoMove::IsUseDoPath)
        .Field("posList", &AutoMove::posList)
        .Field("oneMoveDruation", &AutoMove::oneMoveDruation)
        .Field("nextOneMoveDruation", &AutoMove::nextOneMoveDruation)
        .Field("oneMoveWaiteTime", &AutoMove::oneMoveWaiteTime)
        .Field("PosIndex", &AutoMove::PosIndex)
        .Field("oneMoveDruation_Left", &AutoMove::oneMoveDruation_Left)
        .Field("oneMoveWaiteTime_Left", &AutoMove::oneMoveWaiteTime_Left)
        .Field("startPos", &AutoMove::startPos)
        .Field("delayTime", &AutoMove::delayTime)
        .Field("enddelayTime", &AutoMove::enddelayTime)
        .Field("isClosePath", &AutoMove::isClosePath)
        .Field("Loop", &AutoMove::Loop)
        .Field("LockX", &AutoMove::LockX)
        .Field("LockY", &AutoMove::LockY)
        .Field("IshaveRotation", &AutoMove::IshaveRotation)
        .Field("rotationList", &AutoMove::rotationList)
        .Field("startRotation", &AutoMove::startRotation)
        .Field("IsFireFlyMove", &AutoMove::IsFireFlyMove)
        .Field("FireFlyMoveSpeed", &AutoMove::FireFlyMoveSpeed);
}

// In fly mode the time is distance over speed: 10.4 units at 5.2 take 2 s. A speed that is not
// positive gives 0, which Update treats as immediate arrival. PosIndex must already be valid,
// since fly mode reads posList with it.
float AutoMove::LegDuration() const {
    if (!IsFireFlyMove) return oneMoveDruation;
    if (!(FireFlyMoveSpeed > 0)) return 0;
    return (posList[static_cast<std::size_t>(PosIndex)] - transform().position().xy()).Length() /
           FireFlyMoveSpeed;
}

// Path points are world positions, while other lists are placed relative to the parent.
void AutoMove::Place(engine::Vec2 p) {
    if (IsUseDoPath)
        transform().SetPosition(engine::Vec3{p.x, p.y, 0});
    else
        transform().SetLocalPosition(engine::Vec3{p.x, p.y, 0});
}

// rotationList may be shorter than posList; a waypoint without an entry keeps the leg's starting
// rotation, so the object does not turn.
float AutoMove::TargetRotation() const {
    const auto i = static_cast<std::size_t>(PosIndex);
    return i < rotationList.size() ? rotationList[i] : startRotation;
}

void AutoMove::Start() {
    if (IsUseDoPath)
        if (auto* path = GetComponent<engine::PathTween>()) {
            // The tween's waypoints replace whatever posList held, and are copied before the tween
            // is destroyed.
            posList.clear();
            for (const engine::Vec3& w : path->waypoints) posList.push_back(w.xy());
            // Only this component moves the object from now on.
            path->Kill();
            engine::Destroy(path);
        }
    startPos = IsFireFlyMove ? transform().position().xy() : transform().localPosition().xy();
    if (isClosePath) {
        // The starting point becomes the last waypoint, so each pass ends where the first began.
        // It is added before the empty check, so a closed path always has at least one point.
        posList.push_back(startPos);
        isClosePath = false;
    }
    if (posList.empty()) {
        SetEnabled(false);
        return;
    }
    // An index outside the list falls back to the first waypoint, before LegDuration reads the
    // list with it.
    if (PosIndex < 0 || PosIndex >= static_cast<int>(posList.size())) PosIndex = 0;
    if (IshaveRotation) startRotation = transform().localRotation();
    // Locked axes are flattened once here, so Update needs no test for them.
    for (engine::Vec2& p : posList) {
        if (LockX) p.x = startPos.x;
        if (LockY) p.y = startPos.y;
    }
    // Worked out after the locks, because fly mode measures the distance to the adjusted point.
    nextOneMoveDruation = LegDuration();
    oneMoveDruation_Left = nextOneMoveDruation;
}

void AutoMove::Update() {
    const float dt = engine::Time::deltaTime();
    if (delayTime > 0) {
        delayTime -= dt;
        return;
    }
    if (oneMoveWaiteTime_Left > 0) {
        oneMoveWaiteTime_Left -= dt;
        return;
    }
    if (posList.empty()) return;
    oneMoveDruation_Left -= dt;
    const engine::Vec2 target = posList[static_cast<std::size_t>(PosIndex)];
    // The second test keeps a zero duration out of the division; such a leg goes straight to
    // arrival.
    if (oneMoveDruation_Left > 0 && nextOneMoveDruation > 0) {
        // With a 2 s leg and 0.5 s left, t is 0.75.
        const float t = 1 - oneMoveDruation_Left / nextOneMoveDruation;
        Place(startPos + (target - startPos) * t);
        if (IshaveRotation)
            transform().SetLocalRotation(startRotation + (TargetRotation() - startRotation) * t);
        return;
    }
    // Set to the waypoint itself, so overshoot in time does not carry into the position.
    Place(target);
    if (IshaveRotation) transform().SetLocalRotation(TargetRotation());
    startPos = target;
    oneMoveWaiteTime_Left = oneMoveWaiteTime;
    if (IshaveRotation) startRotation = transform().localRotation();
    ++PosIndex;
    if (PosIndex >= static_cast<int>(posList.size())) {
        PosIndex = 0;
        if (Loop == -1) {
            delayTime = enddelayTime;
        } else if (--Loop <= 0) {
            Loop = 0;
            SetEnabled(false);
            return;
        }
    }
    nextOneMoveDruation = LegDuration();
    oneMoveDruation_Left = nextOneMoveDruation;
}

}  // namespace game
