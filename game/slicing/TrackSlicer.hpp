#pragma once
// Cuts along the path its object travels, and draws that path as a black track.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/slicing/PathTracker.hpp"

namespace engine {
class GameObject;
}

namespace game {

class TrackSlicer final : public engine::Component {
  public:
    engine::slicing::PathTracker trackerObject;
    float lineWidth = 0.25f;
    std::shared_ptr<engine::Mesh> mesh;

    void Update() override;

  private:
    engine::Ref<engine::GameObject> track_;
};

}  // namespace game
