#pragma once
// A coloured spark at a bullet hit or along a cut, drawn by the slicing package's particle manager.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/slicing/Particle.hpp"

namespace game {

class SparkParticle final : public engine::slicing::Particle {
  public:
    static constexpr float kStartSpeed = 0.025f;

    int color = 1;
    bool isBig = false;

    // A new spark; the caller hands it to the particle manager.
    static std::unique_ptr<SparkParticle> Create(float rotation, engine::Vec3 position, int color,
                                                 bool isBig);
    // Created and handed to the live particle manager (none: dropped).
    static void Spawn(float rotation, engine::Vec3 position, int color, bool isBig);

    // "Sprites/Flare_<colour>" (+ "_big"), or "" for a colour without a texture.
    static std::string TexturePath(int color, bool isBig);
    // One material per texture, made on first use; null for a colour without a texture.
    static const engine::Material* MaterialFor(int color, bool isBig);
    static std::size_t MaterialCount();

    const engine::Material* material() const override { return MaterialFor(color, isBig); }

    // A cut makes and drops sparks by the dozen: their memory is reused, not asked of the heap
    // each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace game
