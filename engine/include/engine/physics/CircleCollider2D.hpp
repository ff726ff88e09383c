#pragma once
#include "engine/physics/Collider2D.hpp"

namespace engine {

// The radius grows with the larger of the object's two scales.
class CircleCollider2D final : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                     std::vector<std::string>& skipped) const override;
    void ShapeKey(std::vector<float>& key) const override { key.assign({radius, offset.x, offset.y}); }
};

}  // namespace engine
