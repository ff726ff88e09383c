/*
 * Holds shader sources and the named values that are drawn with them. Shader::Find reads a source
 * once and remembers it by name; Material::Shared does the same for one material per pair of
 * shader and texture, so equal requests get the same object. A material keeps its floats, vectors
 * and textures in separate maps, and reading a name that was not set gives a fallback instead of
 * failing.
 */
#include "engine/render/Material.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& ShaderCache() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<Material>, std::less<>>& SharedMaterials() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    return cache;
}
const StaticReset kReset([] {
    Material::ClearShared();
    Shader::ClearCache();
});
}  // namespace

Shader::Shader(std::string name, std::string source) : name_(std::move(name)), source_(std::move(source)) {
    // Settings live in the leading comment lines: "// blend: additive", "// passes: 3".
    std::istringstream in(source_);
    for (std::string line; std::getline(in, line);) {
        // The first line that is not a comment ends the settings, so the same words further down
        // have no effect.
        if (line.rfind("//", 0) != 0) break;
        if (line.find("blend: additive") != std::string::npos) blend_ = BlendMode::Additive;
        if (auto p = line.find("passes:"); p != std::string::npos) {
            // 7 is the length of "passes:", and atoi skips the blank after it, so "// passes: 3"
            // gives 3. Text without a number gives 0, which the range check drops just like 17.
            int n = std::atoi(line.c_str() + p + 7);
            if (n >= 1 && n <= 16) passes_ = n;
        }
    }
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& cache = ShaderCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const Shader> shader;
    std::string error;
    if (auto text = Resources::ReadFile("shaders/" + std::string(name), ".glsl", error))
        shader = std::make_shared<Shader>(std::string(name), std::move(*text));
    else
        log::Error("shader not found: {}", error);
    // A failed read is stored as null, so a missing shader is logged once and later calls return
    // null without touching the file.
    cache.emplace(std::string(name), shader);
    return shader;
}

void Shader::ClearCache() {
    ShaderCache().clear();
}

Material::Material(std::string_view shaderName)
    : shaderName_(shaderName), shader_(Shader::Find(shaderName)) {}

Material::Material(std::shared_ptr<const Shader> shader)
    : shaderName_(shader ? shader->name() : std::string()), shader_(std::move(shader)) {}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    shaderName_ = shader ? shader->name() : std::string();
    shader_ = std::move(shader);
}

// The result is the cached object itself: a value set on it shows up for everyone who asked for
// the same pair.
std::shared_ptr<Material> Material::Shared(std::string_view shaderName, std::string_view texturePath) {
    // The line break keeps the two parts apart; without it "ab" with "c" and "a" with "bc" would
    // share a material.
    std::string key = std::string(shaderName) + '\n' + std::string(texturePath);
    auto& cache = SharedMaterials();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>(shaderName);
    if (!texturePath.empty())
        m->SetTexture("_MainTex", std::shared_ptr<const Texture>(Texture2D::Load(texturePath)));
    cache.emplace(std::move(key), m);
    return m;
}

void Material::ClearShared() {
    SharedMaterials().clear();
}

void Material::SetFloat(std::string_view name, float v) {
    floats_.insert_or_assign(std::string(name), v);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetVector(std::string_view name, Vec4 v) {
    vectors_.insert_or_assign(std::string(name), v);
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view name) const {
    // A colour that was not set reads as opaque white.
    Vec4 v = GetVector(name, {1, 1, 1, 1});
    return {v.x, v.y, v.z, v.w};
}

Color Material::color() const {
    return GetColor("_Color");
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> t) {
    // Taken before the move below, which leaves t empty.
    const Texture* raw = t.get();
    textures_.insert_or_assign(std::string(name), TextureSlot{std::move(t), raw});
}

// Stores the bare pointer without ownership, so the caller must keep the texture alive while this
// slot can be read.
void Material::SetTexture(std::string_view name, const Texture* t) {
    textures_.insert_or_assign(std::string(name), TextureSlot{nullptr, t});
}

const Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.raw;
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

}  // namespace engine
