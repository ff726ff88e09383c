#pragma once
// The slicing controller of the game screen: the two ways the game cuts, laser segments and bomb
// points, over the slicing package.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/slicing/Slicing.hpp"

namespace game {

class LaserCutter final : public engine::Component {
  public:
    static inline LaserCutter* instance = nullptr;

    int sliceLayer = engine::slicing::kAllSliceLayers;
    // Also cut the joints (ropes, hinges) a segment passes.
    bool sliceJoints = false;
    bool addForce = false;
    float addForceAmount = 0;
    // The package's own pointer-driven slicing; never switched on by the game.
    bool ClickControl = false;
    std::vector<std::function<void(const engine::slicing::SliceResult&)>> sliceResultEvent;

    LaserCutter();
    ~LaserCutter() override;

    // Pieces made by the last object cut; 0 when nothing was cut.
    int LinearSlice(engine::Vec2 pointA, engine::Vec2 pointB, int color, bool isBig);
    void ExplodeInPoint(engine::Vec2 point);

    void Awake() override;
    void Update() override;

  private:
    engine::Vec2 dragStart_;
    bool dragging_ = false;
};

}  // namespace game
