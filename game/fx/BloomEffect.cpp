/*
 * Draws a glow with two reduced temporary textures that take turns as source and target. The image
 * is shrunk into the first, its bright parts go to the second, and two blur passes lead back to
 * the first and again to the second, which is then combined with the full-size source. The order
 * matters because each pass reads what the one before it wrote.
 */
#include "game/fx/BloomEffect.hpp"

#include <algorithm>

#include "engine/core/Reflection.hpp"
#include "engine/render/Texture.hpp"

namespace game {

SHARDFALL_COMPONENT(BloomEffect) {
    type.Field<std::string>("shader", &BloomEffect::shader)
        .Field("downSample", &BloomEffect::downSample)
        .Field("samplerScale", &BloomEffect::samplerScale)
        .Field("colorThreshold", &BloomEffect::colorThreshold)
        .Field("bloomColor", &BloomEffect::bloomColor)
        .Field("bloomFactor", &BloomEffect::bloomFactor);
}

namespace {
engine::Vec4 V(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

void BloomEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    engine::Material* m = _Material();
    if (!m) {
        // Without its shader the frame goes through untouched rather than blank.
        engine::Graphics::Blit(source, destination);
        return;
    }
    // A shift by a negative or huge count is undefined; such settings read as full size or 1 pixel.
    const int shift = std::clamp(downSample, 0, 16);
    // Each step of the shift halves both sides: 1920x1080 with 1 gives 960x540.
    const int w = source.width() >> shift, h = source.height() >> shift;
    engine::RenderTexture* a = engine::RenderTexture::GetTemporary(w, h);
    engine::RenderTexture* b = engine::RenderTexture::GetTemporary(w, h);
    engine::Graphics::Blit(source, *a);
    m->SetVector("_colorThreshold", V(colorThreshold));
    engine::Graphics::Blit(*a, *b, m, 0);
    // Blurring along y here and along x next spreads the glow both ways with one shader pass used
    // twice.
    m->SetVector("_offsets", {0, float(samplerScale), 0, 0});
    engine::Graphics::Blit(*b, *a, m, 1);
    m->SetVector("_offsets", {float(samplerScale), 0, 0, 0});
    engine::Graphics::Blit(*a, *b, m, 1);
    m->SetTexture("_BlurTex", static_cast<const engine::Texture*>(b));
    m->SetVector("_bloomColor", V(bloomColor));
    m->SetFloat("_bloomFactor", bloomFactor);
    engine::Graphics::Blit(source, destination, m, 2);
    // Cleared before the release, so the material does not keep pointing at a texture that was
    // given back.
    m->SetTexture("_BlurTex", static_cast<const engine::Texture*>(nullptr));
    engine::RenderTexture::ReleaseTemporary(a);
    engine::RenderTexture::ReleaseTemporary(b);
}

}  // namespace game
