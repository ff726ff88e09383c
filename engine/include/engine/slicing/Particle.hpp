#pragma once
// A short-lived flat particle (a spark) drawn as a quad by the ParticleManager.
#include <memory>

#include "engine/core/Math.hpp"

namespace engine {
class Material;
}

namespace engine::slicing {

// World units of a quad side per unit of particle scale.
constexpr float kParticleUnit = 0.1f;
constexpr float kParticleMinHeight = 0.05f;

class Particle {
  public:
    virtual ~Particle() = default;

    Vec3 position;
    float rotation = 0;  // degrees; also the drift direction
    Vec2 scale{1, 1};
    float speed = 0;  // world units per 1/60 s

    // One frame: drift along the rotation, slow down and shrink; false once it is too small to see.
    virtual bool Age(float dt);
    // Null draws nothing.
    virtual const Material* material() const { return nullptr; }
};

}  // namespace engine::slicing
