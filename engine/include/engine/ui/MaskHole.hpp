#pragma once
// A cover over its whole rect with a round hole cut out by the "ui_hole" shader: the hole is the
// circle inscribed in the `hole` element's rect as it is drawn (its scale included), so scaling
// that element opens and closes the hole. With no hole element, or one scaled to nothing, the
// cover is whole. The shader's uniforms are `_HoleCenter` (screen pixels, x and y) and
// `_HoleRadius` (screen pixels); the null renderer collects them like any other material.
#include <memory>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class MaskHole final : public Graphic {
  public:
    Ref<Transform> hole;
    float softEdge = 3;  // screen pixels of the hole's blurred rim

    MaskHole();

    // The hole as it will be drawn: centre in screen pixels and radius (0 when closed).
    Vec2 holeCenter() const;
    float holeRadius() const;

    void Populate(UiMesh& out) override;
    const Material* drawMaterial() const override { return material_.get(); }

  private:
    std::shared_ptr<Material> material_;
};

}  // namespace engine
