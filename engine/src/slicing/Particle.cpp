/*
 * Moves a particle along its heading while slowing and shrinking it, and returns false once it is
 * too small to keep.
 */
#include "engine/slicing/Particle.hpp"

namespace engine::slicing {

bool Particle::Age(float dt) {
    const Vec2 step = Vec2{1, 0}.Rotated(rotation) * (speed * dt * 60);
    position.x += step.x;
    position.y += step.y;
    speed *= 1 - 2 * dt;
    scale *= 1 - 5 * dt;
    return scale.y >= kParticleMinHeight;
}

}  // namespace engine::slicing
