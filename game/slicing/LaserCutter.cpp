/*
 * Runs cuts through the slicing package and reports each result to the sliceResultEvent callbacks.
 * LinearSlice cuts along a segment and ExplodeInPoint breaks objects at a point; both push the
 * pieces afterwards if addForce is set. Update adds an optional pointer drag that ends in
 * LinearSlice.
 */
#include "game/slicing/LaserCutter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/slicing/JointCutting.hpp"
#include "engine/slicing/ParticleManager.hpp"
#include "game/slicing/SliceSpark.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(LaserCutter) {
    type.Field("sliceLayer", &LaserCutter::sliceLayer)
        .Field("sliceJoints", &LaserCutter::sliceJoints)
        .Field("addForce", &LaserCutter::addForce)
        .Field("addForceAmount", &LaserCutter::addForceAmount);
}

namespace {
const engine::StaticReset kReset([] { LaserCutter::instance = nullptr; });
}  // namespace

LaserCutter::LaserCutter() {
    // Set in the constructor, so the instance can be reached before Awake has run.
    instance = this;
}

LaserCutter::~LaserCutter() {
    if (instance == this) instance = nullptr;
}

void LaserCutter::Awake() {
    gameObject().GetOrAddComponent<engine::slicing::ParticleManager>();
}

int LaserCutter::LinearSlice(engine::Vec2 pointA, engine::Vec2 pointB, int color, bool isBig) {
    // Set before cutting, because the slicing hooks call SliceSpark::AlongEdge for the cut edges.
    SliceSpark::color = color;
    SliceSpark::isBig = isBig;
    if (sliceJoints) engine::slicing::JointCutting::CutAlong(pointA, pointB);
    const auto results = engine::slicing::Slicing::LinearCutAll(pointA, pointB, sliceLayer);
    int n = 0;
    for (const auto& r : results) {
        // Not a sum: results with 2, 0 and 3 pieces give 3, and a result without pieces leaves the
        // earlier number standing.
        if (!r.pieces.empty()) n = static_cast<int>(r.pieces.size());
        for (const auto& cb : sliceResultEvent)
            if (cb) cb(r);
    }
    // A separate pass, so every callback has seen its result before any piece is pushed.
    if (addForce)
        for (const auto& r : results) engine::slicing::Slicing::PushPieces(r, pointA, pointB, addForceAmount);
    return n;
}

// Unlike LinearSlice it leaves SliceSpark's colour and size as they were last set.
void LaserCutter::ExplodeInPoint(engine::Vec2 point) {
    const auto results = engine::slicing::Slicing::ExplodeAll(point, sliceLayer, RandomHelper::random());
    for (const auto& r : results)
        for (const auto& cb : sliceResultEvent)
            if (cb) cb(r);
    if (addForce)
        for (const auto& r : results) engine::slicing::Slicing::PushPiecesFrom(r, point, addForceAmount);
}

void LaserCutter::Update() {
    // Only lasers, bombs and track slicers cut in the game; a drag cuts only when switched on.
    if (!ClickControl) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec2 at = camera->ScreenToWorldPoint(engine::Input::mousePosition()).xy();
    if (engine::Input::GetMouseButtonDown(0)) {
        dragStart_ = at;
        dragging_ = true;
    } else if (dragging_ && engine::Input::GetMouseButtonUp(0)) {
        // The flag makes a release count only after a press seen here, so switching ClickControl
        // on in mid-press cuts nothing. The cut reuses the last spark settings.
        dragging_ = false;
        LinearSlice(dragStart_, at, SliceSpark::color, SliceSpark::isBig);
    }
}

}  // namespace game
