/*
 * Looks a shader up by name and wraps it in a material, lazily and once per effect instance.
 */
#include "game/fx/PostEffectBase.hpp"

namespace game {

engine::Material* PostEffectBase::_Material() {
    // A failed attempt leaves the pointer null, so the next call tries again; after a success,
    // changing `shader` no longer alters the material.
    if (!_material) _material = GenerateMaterial(shader);
    return _material.get();
}

std::shared_ptr<engine::Material> PostEffectBase::GenerateMaterial(const std::string& shaderName) {
    if (shaderName.empty()) return nullptr;
    auto found = engine::Shader::Find(shaderName);
    if (!found) return nullptr;
    return std::make_shared<engine::Material>(std::move(found));
}

}  // namespace game
