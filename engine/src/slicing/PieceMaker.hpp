#pragma once
// Turns the pieces of a cut outline into scene objects that replace the cut one.
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/geometry/Polygon.hpp"

namespace engine::slicing {

class Slicer2D;

class PieceMaker {
  public:
    // `worldPieces` are the cut outline's pieces in world coordinates. Each becomes an object beside
    // the cut one (same parent, rotation, scale, layer and tag; origin at the piece's centroid) with
    // copies of its components, a rigid body like its own moving as it moved, a polygon collider of
    // the piece and a mesh whose picture continues the cut one's. The cut object stops colliding
    // at once and is destroyed at the end of the frame. Pieces the physics would reject are dropped.
    static std::vector<Ref<Slicer2D>> Make(Slicer2D& original,
                                           const std::vector<geometry::Polygon>& worldPieces);
};

}  // namespace engine::slicing
