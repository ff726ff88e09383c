#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class MeshFilter final : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    // This object's own mesh (a copy of the shared one on first use).
    Mesh& mesh();

  private:
    bool owns_ = false;
};

}  // namespace engine
