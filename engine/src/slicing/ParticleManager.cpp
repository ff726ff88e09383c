/*
 * Owns the particles, ages them on update and turns those that remain into textured quads for
 * drawing. Callers reach the registered manager through Get, which may return null, and hand
 * particles over with Add.
 */
#include "engine/slicing/ParticleManager.hpp"

#include <algorithm>

#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"

namespace engine::slicing {

SHARDFALL_COMPONENT(ParticleManager) {
    type.Field<std::string>("sortingLayer", &ParticleManager::sortingLayer)
        .Field<int>("sortingOrder", &ParticleManager::sortingOrder);
}

namespace {
ParticleManager*& Live() {
    static ParticleManager* live = nullptr;
    return live;
}
}  // namespace

ParticleManager::ParticleManager() {
    Live() = this;
}

ParticleManager::~ParticleManager() {
    // A manager destroyed after a newer one registered must not clear the newer one's entry.
    if (Live() == this) Live() = nullptr;
}

ParticleManager* ParticleManager::Get() {
    return Live();
}

void ParticleManager::Add(std::unique_ptr<Particle> particle) {
    // Null is dropped here because Update and Collect dereference their entries unchecked.
    if (particle) particles_.push_back(std::move(particle));
}

void ParticleManager::Update() {
    const float dt = Time::deltaTime();
    // Age both advances a particle and judges it; the predicate runs once per element, so none is
    // aged twice in one update.
    std::erase_if(particles_, [dt](const std::unique_ptr<Particle>& p) { return !p->Age(dt); });
}

void ParticleManager::Collect(DrawList& out, const RenderView&) {
    for (const auto& p : particles_) {
        const Material* m = p->material();
        if (!m) continue;
        const Vec2 hx = Vec2{1, 0}.Rotated(p->rotation) * (p->scale.x * kParticleUnit * 0.5f);
        const Vec2 hy = Vec2{0, 1}.Rotated(p->rotation) * (p->scale.y * kParticleUnit * 0.5f);
        const Vec2 c = p->position.xy();
        const float z = p->position.z;
        auto corner = [&](Vec2 at, float u, float v) {
            return Vertex{{at.x, at.y, z}, {u, v}, Color::White()};
        };
        // Counter-clockwise from the unrotated quad's lower left corner; v is 1 at the bottom
        // because pictures are stored top row first.
        const Vertex quad[4] = {corner(c - hx - hy, 0, 1), corner(c + hx - hy, 1, 1),
                                corner(c + hx + hy, 1, 0), corner(c - hx + hy, 0, 0)};
        DrawKey key = MakeKey();
        key.z = z;
        out.AddQuad(key, m, nullptr, quad);
    }
}

}  // namespace engine::slicing
