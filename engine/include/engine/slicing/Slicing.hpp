#pragma once
// Cutting of every cuttable object at once: along a segment, or shattering around a point.
#include <random>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine::slicing {

class Slicer2D;

struct SliceResult {
    Ref<GameObject> original;           // destroyed at the end of the frame
    std::vector<Ref<Slicer2D>> pieces;  // in the order of the cut's faces
};

class Slicing {
  public:
    // Cuts every cuttable object in `layers` whose outline the world segment ab crosses from outside
    // to outside; one result per object that gave pieces, in creation order.
    static std::vector<SliceResult> LinearCutAll(Vec2 a, Vec2 b, int layers);
    // Cuts one object along ab (no refusal hook); false when it was not cut.
    static bool LinearCut(Slicer2D& s, Vec2 a, Vec2 b, SliceResult& out);
    // Shatters every cuttable object in `layers` whose outline contains `point`.
    static std::vector<SliceResult> ExplodeAll(Vec2 point, int layers, std::mt19937& random);

    // Pushes each piece away from the segment ab, to the side it lies on.
    static void PushPieces(const SliceResult& result, Vec2 a, Vec2 b, float amount);
    // Pushes each piece away from `point`.
    static void PushPiecesFrom(const SliceResult& result, Vec2 point, float amount);
};

}  // namespace engine::slicing
