#pragma once
// Draws the MeshFilter's mesh through its material: texture "_MainTex", tint "_Color". Template
// settings `shader` and `texture` pick a shared material (one per shader and texture).
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer final : public Renderer {
  public:
    std::string shader;   // "" uses the mesh shader
    std::string texture;  // resource path of "_MainTex"

    void Collect(DrawList& out, const RenderView& view) override;

  protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

  private:
    Ref<MeshFilter> filter_;  // the object's mesh filter, once found
};

}  // namespace engine
