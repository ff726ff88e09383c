#include "engine/slicing/SlicingSystem.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/slicing/Slicer2D.hpp"

namespace engine::slicing {

SlicingSystem* SlicingSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<SlicingSystem>() : nullptr;
}

SlicingSystem& SlicingSystem::Get() {
    return Engine::Get().GetOrAddSystem<SlicingSystem>();
}

const std::vector<Slicer2D*>& SlicingSystem::slicers() {
    if (holes_) {
        // Removal only leaves a hole, so freeing thousands of pieces stays linear.
        holes_ = false;
        std::erase(slicers_, nullptr);
        for (std::size_t i = 0; i < slicers_.size(); ++i) slicers_[i]->registryIndex_ = i;
    }
    return slicers_;
}

void SlicingSystem::Add(Slicer2D& s) {
    s.registryIndex_ = slicers_.size();
    slicers_.push_back(&s);
}

void SlicingSystem::Remove(Slicer2D& s) {
    SHARDFALL_ASSERT(s.registryIndex_ < slicers_.size() && slicers_[s.registryIndex_] == &s,
                     "a cuttable object's index does not match the slicing system's list");
    if (s.registryIndex_ < slicers_.size() && slicers_[s.registryIndex_] == &s) {
        slicers_[s.registryIndex_] = nullptr;
        holes_ = true;
    }
}

}  // namespace engine::slicing
