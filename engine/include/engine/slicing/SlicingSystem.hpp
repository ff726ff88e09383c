#pragma once
// The engine's slicing state: the game's hooks and every live cuttable object, kept for the engine's
// lifetime. A game puts its rules in `hooks()` when it sets up; tests reach the same system through
// the current engine.
#include <cstddef>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/slicing/SliceHooks.hpp"

namespace engine::slicing {

class Slicer2D;

class SlicingSystem final : public EngineSystem {
  public:
    static SlicingSystem* Current();  // the running engine's, or null
    static SlicingSystem& Get();      // made on first use

    SliceHooks& hooks() { return hooks_; }
    const SliceHooks& hooks() const { return hooks_; }

    // Every live cuttable component, in creation order.
    const std::vector<Slicer2D*>& slicers();

  private:
    friend class Slicer2D;
    void Add(Slicer2D& s);
    void Remove(Slicer2D& s);

    SliceHooks hooks_;
    std::vector<Slicer2D*> slicers_;  // null where removed, until the next read
    bool holes_ = false;
};

}  // namespace engine::slicing
