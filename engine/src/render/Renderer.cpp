/*
 * Keeps the list of renderers in creation order and supplies what they have in common: draw keys
 * and materials. The default material is fetched on first use and may be shared with other
 * renderers; material() swaps it for a private copy the first time it is asked for.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SortingLayers.hpp"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
}  // namespace

Renderer::Renderer() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Renderer::~Renderer() {
    // Keep creation order: drawing ties are broken by it.
    auto& all = Registry();
    SHARDFALL_ASSERT(registryIndex_ < all.size() && all[registryIndex_] == this,
                     "a renderer's index does not match the renderer list");
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(registryIndex_));
    // Erasing moves the later renderers down, so their stored indices must follow: with 1 removed
    // from 0 to 3, the old 2 and 3 become 1 and 2.
    for (std::size_t i = registryIndex_; i < all.size(); ++i) all[i]->registryIndex_ = i;
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

int Renderer::sortingLayerValue() const {
    // Resolved once per name so an unknown name logs once, not every frame.
    if (!layerResolved_ || resolvedLayerName_ != sortingLayer) {
        resolvedLayer_ = SortingLayers::ValueOf(sortingLayer);
        resolvedLayerName_ = sortingLayer;
        layerResolved_ = true;
    }
    return resolvedLayer_;
}

DrawKey Renderer::MakeKey(bool screenSpace) const {
    DrawKey k;
    k.sortingLayer = sortingLayerValue();
    k.sortingOrder = sortingOrder;
    k.z = screenSpace ? 0.0f : transform().position().z;
    k.screenSpace = screenSpace;
    return k;
}

std::shared_ptr<Material> Renderer::DefaultMaterial() const {
    return nullptr;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // A null default fills the slot as well, so DefaultMaterial is not asked again.
    if (materials_.empty()) {
        auto self = const_cast<Renderer*>(this);
        self->materials_.push_back(DefaultMaterial());
    }
    return materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    // The given material may be in use elsewhere, so the next material() call copies it before
    // handing it out.
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    auto& first = sharedMaterial();
    if (!ownsMaterial_ || !first) {
        // first refers to this same slot; the copy is complete before the slot is overwritten.
        materials_.front() =
            first ? std::make_shared<Material>(*first) : std::make_shared<Material>(shaders::kSprite);
        ownsMaterial_ = true;
    }
    return *materials_.front();
}

}  // namespace engine
