#include "engine/slicing/SlicingSystem.hpp"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/slicing/Slicer2D.hpp"

namespace engine::slicing {

namespace {

bool Finite(const geometry::Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

b2AABB ToAabb(const geometry::Bounds& b) {
    b2AABB out;
    out.lowerBound = {b.min.x, b.min.y};
    out.upperBound = {b.max.x, b.max.y};
    return out;
}

void EraseFrom(std::vector<Slicer2D*>& list, const Slicer2D* s) {
    if (auto it = std::find(list.begin(), list.end(), s); it != list.end()) list.erase(it);
}

}  // namespace

bool SlicingSystem::Accepts(const Slicer2D& s, const geometry::Bounds& reach, int layers) {
    return InSliceLayers(layers, s.sliceLayer) && s.IsCuttable() && s.hasBox_ && reach.Overlaps(s.box_);
}

SlicingSystem::SlicingSystem() : tree_(std::make_unique<b2DynamicTree>()) {}
SlicingSystem::~SlicingSystem() = default;

SlicingSystem* SlicingSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<SlicingSystem>() : nullptr;
}

SlicingSystem& SlicingSystem::Get() {
    return Engine::Get().GetOrAddSystem<SlicingSystem>();
}

const std::vector<Slicer2D*>& SlicingSystem::slicers() {
    if (holes_) {
        // Removal only leaves a hole, so freeing thousands of pieces stays linear.
        holes_ = false;
        std::erase(slicers_, nullptr);
        for (std::size_t i = 0; i < slicers_.size(); ++i) slicers_[i]->registryIndex_ = i;
    }
    return slicers_;
}

void SlicingSystem::Add(Slicer2D& s) {
    s.registryIndex_ = slicers_.size();
    slicers_.push_back(&s);
    // Its collider and pose are not known yet: worked out at the next query.
    MarkStale(s);
}

void SlicingSystem::Remove(Slicer2D& s) {
    SHARDFALL_ASSERT(s.registryIndex_ < slicers_.size() && slicers_[s.registryIndex_] == &s,
                     "a cuttable object's index does not match the slicing system's list");
    if (s.registryIndex_ < slicers_.size() && slicers_[s.registryIndex_] == &s) {
        slicers_[s.registryIndex_] = nullptr;
        holes_ = true;
    }
    if (s.staleIndex_ != Slicer2D::kFresh) stale_[s.staleIndex_] = nullptr;
    if (s.proxy_ >= 0) tree_->DestroyProxy(s.proxy_);
    if (s.polled_) EraseFrom(polled_, &s);
    if (s.unbounded_) EraseFrom(unbounded_, &s);
    Unloose(s);
}

void SlicingSystem::MarkStale(Slicer2D& s) {
    if (s.staleIndex_ != Slicer2D::kFresh) return;
    s.staleIndex_ = stale_.size();
    stale_.push_back(&s);
}

void SlicingSystem::RefreshStale() {
    for (Slicer2D* s : polled_) MarkStale(*s);
    // Indexed: a refresh adds nothing, but a slicer's own notice could in principle.
    for (std::size_t i = 0; i < stale_.size(); ++i)
        if (Slicer2D* s = stale_[i]) {
            s->staleIndex_ = Slicer2D::kFresh;
            Refresh(*s);
        }
    stale_.clear();
    // Loose ones that kept still since the last query settle into the tree; those still moving
    // stay loose, so a burst costs a box each, not a tree update each.
    for (std::size_t i = 0; i < loose_.size();) {
        Slicer2D& s = *loose_[i];
        if (s.movedNow_) {
            s.movedNow_ = false;
            ++i;
            continue;
        }
        if (s.proxy_ < 0)
            s.proxy_ = tree_->CreateProxy(ToAabb(s.box_), &s);
        else
            tree_->MoveProxy(s.proxy_, ToAabb(s.box_), b2Vec2_zero);
        Unloose(s);
    }
}

void SlicingSystem::Unloose(Slicer2D& s) {
    if (s.looseIndex_ == Slicer2D::kFresh) return;
    Slicer2D* last = loose_.back();
    loose_[s.looseIndex_] = last;
    last->looseIndex_ = s.looseIndex_;
    loose_.pop_back();
    s.looseIndex_ = Slicer2D::kFresh;
    s.movedNow_ = false;
}

void SlicingSystem::Refresh(Slicer2D& s) {
    Transform& t = s.transform();
    if (!s.watched_ && t.Watch(&s)) s.watched_ = &t;
    const Slicer2D::OutlineCollider source = s.OutlineSource();
    // Out of the physics world, a collider's shape edits go untold.
    const bool poll = !s.watched_ || (source.collider && !source.collider->isActiveAndEnabled());
    if (poll != s.polled_) {
        s.polled_ = poll;
        if (poll)
            polled_.push_back(&s);
        else
            EraseFrom(polled_, &s);
    }
    geometry::Bounds box;
    s.hasBox_ = s.CoveringWorldBoundsOf(source, box);
    // Reading the pose keeps the chain's world values, so the next move up the chain is told (the
    // box read it unless there is no outline).
    if (!s.hasBox_) (void)t.LocalToWorld();
    s.box_ = box;
    const bool inTree = s.hasBox_ && Finite(box);
    const bool unbounded = s.hasBox_ && !inTree;
    if (unbounded != s.unbounded_) {
        s.unbounded_ = unbounded;
        if (unbounded)
            unbounded_.push_back(&s);
        else
            EraseFrom(unbounded_, &s);
    }
    if (!inTree) {
        if (s.proxy_ >= 0) tree_->DestroyProxy(s.proxy_);
        s.proxy_ = -1;
        Unloose(s);
    } else if (s.proxy_ >= 0 && tree_->GetFatAABB(s.proxy_).Contains(ToAabb(box))) {
        Unloose(s);  // a move within the fattened box leaves the tree alone
    } else {
        // Out of its leaf: tested on its own until it keeps still for a query.
        if (s.looseIndex_ == Slicer2D::kFresh) {
            s.looseIndex_ = loose_.size();
            loose_.push_back(&s);
        }
        s.movedNow_ = true;
    }
}

void SlicingSystem::ScanCandidates(const geometry::Bounds& reach, int layers, std::vector<Slicer2D*>& out) {
    out.clear();
    geometry::Bounds box;
    for (Slicer2D* s : slicers())
        if (InSliceLayers(layers, s->sliceLayer) && s->IsCuttable() && s->CoveringWorldBounds(box) &&
            reach.Overlaps(box))
            out.push_back(s);
}

void SlicingSystem::CandidatesIn(const geometry::Bounds& reach, int layers, std::vector<Slicer2D*>& out) {
    if (!Finite(reach)) {
        ScanCandidates(reach, layers, out);  // the tree cannot say what an endless reach overlaps
        return;
    }
    RefreshStale();
    out.clear();
    struct Collect {
        const b2DynamicTree* tree;
        const geometry::Bounds* reach;
        int layers;
        std::vector<Slicer2D*>* out;
        bool QueryCallback(int32 proxy) {
            auto* s = static_cast<Slicer2D*>(tree->GetUserData(proxy));
            if (s->looseIndex_ == Slicer2D::kFresh && Accepts(*s, *reach, layers)) out->push_back(s);
            return true;
        }
    } collect{tree_.get(), &reach, layers, &out};
    tree_->Query(&collect, ToAabb(reach));
    for (Slicer2D* s : unbounded_)
        if (Accepts(*s, reach, layers)) out.push_back(s);
    for (Slicer2D* s : loose_)
        if (Accepts(*s, reach, layers)) out.push_back(s);
    std::sort(out.begin(), out.end(),
              [](const Slicer2D* x, const Slicer2D* y) { return x->registryIndex_ < y->registryIndex_; });
#ifndef NDEBUG
    // A missed notice would leave a stale box: the full scan must agree exactly.
    std::vector<Slicer2D*> scan;
    ScanCandidates(reach, layers, scan);
    SHARDFALL_ASSERT(scan == out,
                     "the slicing broad phase disagrees with a scan: a move or a new shape went untold");
#endif
}

}  // namespace engine::slicing
