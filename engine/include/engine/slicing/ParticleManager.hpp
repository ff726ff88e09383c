#pragma once
// Ages and draws the live particles. One per scene is enough; Get() finds the live one.
#include <memory>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/slicing/Particle.hpp"

namespace engine::slicing {

class ParticleManager final : public Renderer {
  public:
    ParticleManager();
    ~ParticleManager() override;

    static ParticleManager* Get();

    void Add(std::unique_ptr<Particle> particle);
    const std::vector<std::unique_ptr<Particle>>& particles() const { return particles_; }

    void Update() override;
    void Collect(DrawList& out, const RenderView& view) override;

  private:
    std::vector<std::unique_ptr<Particle>> particles_;
};

}  // namespace engine::slicing
