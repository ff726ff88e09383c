#pragma once
// Follows a moving point across cuttable objects and cuts each one the point has fully crossed:
// it entered the outline from outside and has left it again.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"

namespace engine::slicing {

class PathTracker {
  public:
    int layers = kAllSliceLayers;

    // Feeds the point's new world position; returns the cuts it made.
    std::vector<SliceResult> Update(Vec2 position);
    // The traced paths through objects being crossed, for drawing.
    const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
    void Clear();

  private:
    struct Trace {
        Ref<Slicer2D> target;
        std::vector<Vec2> points;  // from the last point outside
    };
    std::vector<Trace> traces_;
    std::vector<std::vector<Vec2>> paths_;
    Vec2 last_;
    bool hasLast_ = false;
};

}  // namespace engine::slicing
