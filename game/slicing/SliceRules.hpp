#pragma once
// The game's rules over the slicing package: what every cuttable object does on its first frame,
// what a cut does to its pieces, and how objects that must not be cut are pushed instead.
namespace engine::slicing {
class Slicer2D;
class SlicingSystem;
}  // namespace engine::slicing

namespace game {

class SliceRules {
  public:
    static constexpr float kRefusedPush = 8;

    // Puts the rules into the hooks of the engine's slicing system; the game's set-up calls it
    // before the game screen loads.
    static void Install(engine::slicing::SlicingSystem& slicing);

    static void OnStart(engine::slicing::Slicer2D& s);
    static void OnPiece(engine::slicing::Slicer2D& piece, engine::slicing::Slicer2D& original);
    static void OnFreed(engine::slicing::Slicer2D& piece);
};

}  // namespace game
