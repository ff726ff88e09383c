/*
 * Keeps the area account of a single target object or cut piece. Start leads to CheckInitArea,
 * which measures the collider and enters the piece in LaserManager's dataList, adding to LevelArea
 * only while the level's opening window is open. Measuring a polygon also decides whether the
 * piece is too small to cut again. Update watches the position and, once the piece is out of
 * bounds, reports its area through CompliteArea before destroying the object.
 */
#include "game/gameplay/PoligonObjAreaData.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"

namespace game {

SHARDFALL_COMPONENT(PoligonObjAreaData) {
    type.Field("_IsSmallArea", &PoligonObjAreaData::_IsSmallArea)
        .Field("checkedStop", &PoligonObjAreaData::checkedStop);
}

// Shoelace formula, with the last point joined to the first. For the square (0,0), (1,0), (1,1),
// (0,1) the terms are 0, 0, 1 and 1, so the area is 1. The absolute value makes the winding
// direction irrelevant, and fewer than three points give 0.
float PoligonObjAreaData::AoArea(const std::vector<engine::Vec2>& p) {
    const std::size_t n = p.size();
    if (n < 3) return 0;
    double sum = static_cast<double>(p[0].y) * (p[n - 1].x - p[1].x);
    for (std::size_t i = 1; i < n; ++i) {
        const engine::Vec2& prev = p[i - 1];
        const engine::Vec2& next = p[i + 1 < n ? i + 1 : 0];
        sum += static_cast<double>(p[i].y) * (prev.x - next.x);
    }
    return static_cast<float>(std::abs(sum) * 0.5);
}

float PoligonObjAreaData::PathAreaSum(const std::vector<engine::Vec2>& path) const {
    const engine::Vec3 s = transform().lossyScale();
    // Kept from call to call: every piece of a cut works its area out.
    thread_local std::vector<engine::Vec2> scaled;
    scaled.clear();
    // Each axis is scaled before the area is taken, so the result is in world units even under
    // uneven scaling.
    for (const auto& pt : path) scaled.push_back({pt.x * s.x, pt.y * s.y});
    return AoArea(scaled);
}

bool PoligonObjAreaData::Anchored() const {
    const auto* s = GetComponent<engine::slicing::Slicer2D>();
    return s && s->anchors;
}

// Both sides of the scaled bounding box must be under the limit, so a long thin sliver does not
// count as small. Anchored objects are not small at any size.
bool PoligonObjAreaData::IsSmall(const std::vector<engine::Vec2>& path) const {
    if (Anchored()) return false;
    float minX = kExtentSeed, maxX = -kExtentSeed, minY = kExtentSeed, maxY = -kExtentSeed;
    for (const auto& p : path) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const engine::Vec3 s = transform().lossyScale();
    return (maxX - minX) * s.x < kSmallPathExtent && (maxY - minY) * s.y < kSmallPathExtent;
}

void PoligonObjAreaData::SmallPieceTest(const std::vector<std::vector<engine::Vec2>>& paths) {
    // One path that is large enough keeps the whole object cuttable.
    for (const auto& path : paths)
        if (!IsSmall(path)) {
            _IsSmallArea = false;
            return;
        }
    _IsSmallArea = true;
    const LaserManager* lm = LaserManager::instance;
    if (!lm || !lm->levelconfig || lm->levelconfig->IsClosePhysicFast) return;
    auto* s = GetComponent<engine::slicing::Slicer2D>();
    // Only loose pieces made by cutting are locked; an uncut or anchored target stays cuttable
    // however small it is.
    if (!s || !s->IsPieces || s->anchors) return;
    s->dontSlice = true;
    gameObject().SetLayer(kNoCutLayer);
}

// Works the area out once and keeps it; a result of zero is worked out again on the next call. The
// first measurement of a polygon can also change its layer and stop further cuts.
float PoligonObjAreaData::GetSumArea() {
    if (areaSum > 0) return areaSum;
    if (auto* poly = GetComponent<engine::PolygonCollider2D>()) {
        float sum = 0;
        for (const auto& path : poly->paths) sum += PathAreaSum(path);
        areaSum = sum;
        SmallPieceTest(poly->paths);
        return sum;
    }
    const engine::Vec3 s = transform().lossyScale();
    if (auto* box = GetComponent<engine::BoxCollider2D>()) {
        // A box of 2 by 3 at scale 0.5 gives 2 * 3 * 0.5 * 0.5 = 1.5.
        areaSum = box->size.x * box->size.y * s.x * s.y;
        return areaSum;
    }
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) {
        // A circle collider stays round under uneven scale, so the larger factor sets its radius.
        const float r = circle->radius * std::max(s.x, s.y);
        areaSum = engine::kPi * r * r;
        return areaSum;
    }
    areaSum = 0;
    return 0;
}

void PoligonObjAreaData::Start() {
    // Only the first tracker on an object stays.
    if (GetComponent<PoligonObjAreaData>() != this) {
        // Removes only this component, not the object, so the area is not registered twice.
        engine::Destroy(this);
        return;
    }
    CheckInitArea();
}

void PoligonObjAreaData::CheckInitArea() {
    if (IsInitedArea) return;
    IsInitedArea = true;
    const float area = GetSumArea();
    LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    // Cut pieces come later and only join the list; their area is already in the total through the
    // object they were cut from.
    if (lm->IsInitArea) lm->LevelArea += area;
    lm->dataList.emplace_back(this);
}

void PoligonObjAreaData::Update() {
    const engine::Vec3 p = transform().position();
    // The floor is close and the other limits are far away, so a piece normally leaves by falling.
    if (p.y < kFieldFloor || p.y > kFieldBound || p.x > kFieldBound || p.x < -kFieldBound) {
        CompliteArea();
        engine::Destroy(&gameObject());
    }
}

void PoligonObjAreaData::CompliteArea() {
    // Set before reporting, so the same area cannot be added twice.
    if (IsAddedAraea) return;
    IsAddedAraea = true;
    if (LaserManager* lm = LaserManager::instance) lm->AddCompliteArea(GetSumArea());
    // Sent after the area is added, so listeners read the new percentage.
    EventDispacher::GetInstance().send(GameEvent::FlushClickpercent);
}

}  // namespace game
