/*
 * Hands an effect's image copy to the current render device, with a real destination image.
 */
#include "engine/render/ImageEffect.hpp"

#include "engine/render/RenderSystem.hpp"

namespace engine {

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material, int pass) {
    RenderSystem::Get().device().Blit(source, &destination, material, pass);
}

}  // namespace engine
