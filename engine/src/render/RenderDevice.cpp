#include "engine/render/RenderDevice.hpp"

#include "engine/render/Texture.hpp"

namespace engine {

namespace {
std::uint64_t g_nextGeneration = 1;
RenderDevice* g_live = nullptr;
}  // namespace

RenderDevice::RenderDevice() : generation_(g_nextGeneration++) {
    g_live = this;
}

void RenderDevice::Retire() {
    if (g_live == this) g_live = nullptr;
}

RenderDevice* RenderDevice::Live(std::uint64_t generation) {
    return (g_live && g_live->generation_ == generation) ? g_live : nullptr;
}

void NullDevice::Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) {
    blits.push_back({source.width(), source.height(), destination ? destination->width() : 0,
                     destination ? destination->height() : 0, material, pass});
}

}  // namespace engine
