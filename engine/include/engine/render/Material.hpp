#pragma once
// A material: a shader by name plus named float, vector and texture parameters. Shaders are files
// "assets/shaders/<name>.glsl"; the first comment lines may say "// blend: additive" and
// "// passes: N" (each pass is compiled with PASS defined to its index).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

class Texture;

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

enum class BlendMode { Alpha, Additive };

class Shader {
  public:
    // Looks the shader file up once; nullptr (one log line) when it is missing or its name is unsafe.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    BlendMode blend() const { return blend_; }
    int passCount() const { return passes_; }

    Shader(std::string name, std::string source);

  private:
    std::string name_, source_;
    BlendMode blend_ = BlendMode::Alpha;
    int passes_ = 1;
};

// Standard shader names.
namespace shaders {
inline constexpr std::string_view kSprite = "sprite";
inline constexpr std::string_view kMesh = "mesh";
inline constexpr std::string_view kParticleAdditive = "particle_additive";
inline constexpr std::string_view kBlit = "blit";
inline constexpr std::string_view kUi = "ui";
}  // namespace shaders

class Material {
  public:
    explicit Material(std::string_view shaderName);
    explicit Material(std::shared_ptr<const Shader> shader);

    // Shared materials by shader and main texture path: renderers made from the same template
    // settings share one, so changing its colour changes them all.
    static std::shared_ptr<Material> Shared(std::string_view shaderName, std::string_view texturePath = "");
    static void ClearShared();

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    const std::string& shaderName() const { return shaderName_; }
    // Another shader; the parameters stay.
    void SetShader(std::shared_ptr<const Shader> shader);

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetVector(std::string_view name, Vec4 v);
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> t);
    void SetTexture(std::string_view name, const Texture* t);  // not owned: a frame's work image
    const Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // "_Color" (white when unset) and "_MainTex".
    Color color() const;
    void SetColor(Color c) { SetColor("_Color", c); }
    const Texture* mainTexture() const { return GetTexture("_MainTex"); }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
    struct TextureSlot {
        std::shared_ptr<const Texture> owned;
        const Texture* raw = nullptr;
    };
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

  private:
    std::string shaderName_;
    std::shared_ptr<const Shader> shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
