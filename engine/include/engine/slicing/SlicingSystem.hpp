#pragma once
// The engine's slicing state: the game's hooks and every live cuttable object, kept for the engine's
// lifetime. A game puts its rules in `hooks()` when it sets up; tests reach the same system through
// the current engine.
//
// Cuts find their candidates through a broad phase: each slicer's covering box sits, a little
// fattened, in a dynamic box tree. A slicer learns of moves from its transform's notice and of new
// shapes from its colliders, and waits in a stale list; a query works out the stale boxes first, so
// it costs the moved slicers plus the ones near the query, not every live one. A slicer that left
// its leaf is tested on its own while it keeps moving and goes back into the tree once it stops.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/slicing/SliceHooks.hpp"

class b2DynamicTree;

namespace engine::slicing {

class Slicer2D;

class SlicingSystem final : public EngineSystem {
  public:
    static SlicingSystem* Current();  // the running engine's, or null
    static SlicingSystem& Get();      // made on first use

    SlicingSystem();
    ~SlicingSystem() override;

    SliceHooks& hooks() { return hooks_; }
    const SliceHooks& hooks() const { return hooks_; }

    // Every live cuttable component, in creation order.
    const std::vector<Slicer2D*>& slicers();

    // Into `out`, in creation order: the cuttable slicers in `layers` whose covering box (see
    // Slicer2D::CoveringWorldBounds) overlaps `reach`. The same set a scan of every slicer gives.
    void CandidatesIn(const geometry::Bounds& reach, int layers, std::vector<Slicer2D*>& out);

  private:
    friend class Slicer2D;
    void Add(Slicer2D& s);
    void Remove(Slicer2D& s);
    void MarkStale(Slicer2D& s);
    void RefreshStale();
    void Refresh(Slicer2D& s);
    void Unloose(Slicer2D& s);
    static bool Accepts(const Slicer2D& s, const geometry::Bounds& reach, int layers);
    void ScanCandidates(const geometry::Bounds& reach, int layers, std::vector<Slicer2D*>& out);

    SliceHooks hooks_;
    std::vector<Slicer2D*> slicers_;  // null where removed, until the next read
    bool holes_ = false;
    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Slicer2D*> stale_;      // null where removed
    std::vector<Slicer2D*> polled_;     // not watching their transform: worked out on every query
    std::vector<Slicer2D*> unbounded_;  // no finite box: in every query's reach
    std::vector<Slicer2D*> loose_;      // moved out of their leaf: tested one by one
};

}  // namespace engine::slicing
