/*
 * Describes a box by size and offset, keyed so edits are noticed.
 */
#pragma once
#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D final : public Collider2D {
  public:
    Vec2 size{1, 1};

  protected:
    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out,
                     std::vector<std::string>& skipped) const override;
    // Assigning four floats reuses the vector's capacity, so repeat calls don't allocate.
    void ShapeKey(std::vector<float>& key) const override {
        key.assign({size.x, size.y, offset.x, offset.y});
    }
};

}  // namespace engine
