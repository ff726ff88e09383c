/*
 * Builds spark particles, hands them to the particle manager and finds the material each is drawn
 * with. A material is looked up first by a number made from colour and size, then by texture path,
 * and is made only when both miss. The path map owns the materials while the number map holds bare
 * pointers to them, so the two have to be cleared together. Particle memory goes through a block
 * cache sized for this class.
 */
#include "game/slicing/SparkParticle.hpp"

#include <map>

#include "engine/core/BlockCache.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/slicing/ParticleManager.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

namespace {

std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& Materials() {
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> m;
    return m;
}

// The same materials by colour and size (colour * 2 + big): asked for by every particle every frame,
// which must not build a path string each time.
std::map<int, const engine::Material*>& MaterialsByColour() {
    static std::map<int, const engine::Material*> m;
    return m;
}

const engine::StaticReset kReset([] {
    Materials().clear();
    MaterialsByColour().clear();
});

}  // namespace

std::unique_ptr<SparkParticle> SparkParticle::Create(float rotation, engine::Vec3 position, int color,
                                                     bool isBig) {
    auto p = std::make_unique<SparkParticle>();
    p->speed = kStartSpeed;
    p->rotation = rotation;
    p->color = color;
    p->isBig = isBig;
    p->position = position;
    const float a = float(RandomHelper::RangeInt(5, 14));
    const float b = float(RandomHelper::RangeInt(5, 14));
    p->scale = {a, b};
    return p;
}

void SparkParticle::Spawn(float rotation, engine::Vec3 position, int color, bool isBig) {
    auto p = Create(rotation, position, color, isBig);
    // Without a live manager the unique_ptr still owns the spark and frees it on return.
    if (auto* manager = engine::slicing::ParticleManager::Get()) manager->Add(std::move(p));
}

std::string SparkParticle::TexturePath(int color, bool isBig) {
    std::string path;
    switch (color) {
        case 1:
            path = "Sprites/Flare_green";
            break;
        case 2:
            path = "Sprites/Flare_yello";
            break;
        case 3:
            path = "Sprites/Flare_violet";
            break;
        case 4:
            path = "Sprites/Flare_blue";
            break;
        case 6:
            path = "Sprites/Flare_red";
            break;
        // Colour 5 and anything outside 1 to 6 gives an empty path, with no "_big" added, which
        // MaterialFor reads as no material.
        default:
            return {};
    }
    return isBig ? path + "_big" : path;
}

const engine::Material* SparkParticle::MaterialFor(int color, bool isBig) {
    auto& byColour = MaterialsByColour();
    // The low bit holds the size, so keys do not clash: colour 3 gives 6 for small and 7 for big,
    // and colour 4 starts at 8.
    const int key = color * 2 + (isBig ? 1 : 0);
    if (auto known = byColour.find(key); known != byColour.end()) return known->second;
    const std::string path = TexturePath(color, isBig);
    if (path.empty()) {
        // The null is remembered too, so later calls for this colour end at the first lookup.
        byColour.emplace(key, nullptr);
        return nullptr;
    }
    auto& all = Materials();
    auto it = all.find(path);
    if (it == all.end()) {
        // Our additive particle shader stands in for the mobile one the content names.
        auto m = std::make_shared<engine::Material>(engine::shaders::kParticleAdditive);
        m->SetTexture("_MainTex", engine::Texture2D::Load(path));
        it = all.emplace(path, std::move(m)).first;
    }
    byColour.emplace(key, it->second.get());
    return it->second.get();
}

void* SparkParticle::operator new(std::size_t size) {
    // Cache blocks fit exactly this size, so any other size goes to the global heap. operator
    // delete makes the same test, which returns each block to where it came from.
    if (size != sizeof(SparkParticle)) return ::operator new(size);
    return engine::BlockCache<sizeof(SparkParticle)>::Take();
}

void SparkParticle::operator delete(void* p, std::size_t size) noexcept {
    if (size != sizeof(SparkParticle))
        ::operator delete(p);
    else
        engine::BlockCache<sizeof(SparkParticle)>::Give(p);
}

std::size_t SparkParticle::MaterialCount() {
    return Materials().size();
}

}  // namespace game
