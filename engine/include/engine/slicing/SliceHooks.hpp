#pragma once
// The points where a game adds its own rules to cutting. Every hook is optional; they live on the
// engine's SlicingSystem, so they go with the engine.
#include <functional>

#include "engine/core/Math.hpp"

namespace engine {
class Component;
}

namespace engine::slicing {

class Slicer2D;

struct SliceHooks {
    // After the package's own first-frame set-up of a cuttable object (outline, anchoring).
    std::function<void(Slicer2D&)> onStart;
    // Inside a linear cut, before an object whose box the segment reaches is cut: true keeps it
    // whole (the game may push it instead).
    std::function<bool(Slicer2D&, Vec2 a, Vec2 b)> refuseCut;
    // Whether a component of the cut object is copied to its pieces (colliders and meshes never are).
    std::function<bool(const Component&)> copyComponent;
    // Each piece once it is complete and anchored or freed, before the cut object goes.
    std::function<void(Slicer2D& piece, Slicer2D& original)> onPiece;
    // An anchored object that no longer overlaps any anchor shape, just after its body was freed.
    std::function<void(Slicer2D&)> onFreed;
    // Each stretch of a cut segment that lies inside a cut outline, in world coordinates.
    std::function<void(Vec2 from, Vec2 to)> onSliceEdge;
};

}  // namespace engine::slicing
