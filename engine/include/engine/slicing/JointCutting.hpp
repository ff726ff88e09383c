#pragma once
// Joints and cuts: a segment cuts the joints whose line it passes (ropes, hinges), and the joints of
// a cut object go on with the piece that holds their anchor.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace engine::slicing {

class Slicer2D;

class JointCutting {
  public:
    // Breaks every joint whose line (anchor to connected anchor) passes within its cutRadius of the
    // world segment ab; returns how many.
    static int CutAlong(Vec2 a, Vec2 b);
    // Moves the joints on `from`, and those connected to its body, onto the piece containing each
    // anchor (the nearest piece when none does).
    static void HandOver(GameObject& from, const std::vector<Ref<Slicer2D>>& pieces);
};

}  // namespace engine::slicing
