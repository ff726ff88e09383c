/*
 * Tracks the latest render device and implements the one that draws nothing but counts. Each
 * device takes a new generation number, so a texture that remembers the number can tell whether
 * the device behind its handle is still there.
 */
#include "engine/render/RenderDevice.hpp"

#include "engine/render/DrawBatches.hpp"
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
    // A newer device may already hold the slot; an older one that retires later must leave it
    // alone.
    if (g_live == this) g_live = nullptr;
}

RenderDevice* RenderDevice::Live(std::uint64_t generation) {
    return (g_live && g_live->generation_ == generation) ? g_live : nullptr;
}

NullDevice::NullDevice() : counter_(std::make_unique<DrawCounter>(stats_)) {}

NullDevice::~NullDevice() {
    Retire();
}

void NullDevice::BeginFrame(int, int) {
    blits.clear();
    drawn = 0;
    stats_ = {};
    counter_->Reset();
}

void NullDevice::Draw(const DrawList& list, std::span<const std::uint32_t> order, const ViewRect&) {
    drawn += order.size();
    counter_->Draw(list, order);
}

void NullDevice::Blit(const Texture& source, RenderTexture* destination, const Material* material, int pass) {
    // A null destination is recorded as 0 x 0.
    blits.push_back({source.width(), source.height(), destination ? destination->width() : 0,
                     destination ? destination->height() : 0, material, pass});
    counter_->Blit(source, material, pass);
}

}  // namespace engine
