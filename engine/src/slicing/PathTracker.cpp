#include "engine/slicing/PathTracker.hpp"

#include <algorithm>

#include "engine/geometry/Polygon.hpp"
#include "engine/slicing/SlicingSystem.hpp"

namespace engine::slicing {

std::vector<SliceResult> PathTracker::Update(Vec2 position) {
    std::vector<SliceResult> results;
    if (!hasLast_) {
        last_ = position;
        hasLast_ = true;
        return results;
    }
    const Vec2 from = last_;
    last_ = position;

    // Objects the point has just entered start a trace at its last point outside them.
    // No outline built for far ones.
    std::vector<Slicer2D*> near;
    SlicingSystem::Get().CandidatesIn({position, position}, layers, near);
    for (Slicer2D* s : near) {
        const bool tracked =
            std::any_of(traces_.begin(), traces_.end(), [s](const Trace& t) { return t.target.get() == s; });
        if (tracked) continue;
        const geometry::Polygon outline = s->WorldOutline();
        if (!outline.empty() && geometry::Contains(outline, position) && !geometry::Contains(outline, from))
            traces_.push_back({Ref<Slicer2D>(s), {from}});
    }

    std::vector<Trace> going;
    for (Trace& t : traces_) {
        Slicer2D* s = t.target.get();
        if (!s || !s->IsCuttable()) continue;  // cut or gone meanwhile: forget it
        t.points.push_back(position);
        const geometry::Polygon outline = s->WorldOutline();
        if (geometry::Contains(outline, position)) {
            going.push_back(std::move(t));
            continue;
        }
        // Crossed from outside to outside: cut along the straight way through.
        SliceResult r;
        if (Slicing::LinearCut(*s, t.points.front(), position, r)) results.push_back(std::move(r));
    }
    traces_ = std::move(going);
    paths_.clear();
    for (const Trace& t : traces_) paths_.push_back(t.points);
    return results;
}

void PathTracker::Clear() {
    traces_.clear();
    paths_.clear();
    hasLast_ = false;
}

}  // namespace engine::slicing
