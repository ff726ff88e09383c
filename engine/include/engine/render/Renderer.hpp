#pragma once
// The base of every component that draws: sprites, meshes, and the UI's images and text. The render
// system collects enabled renderers on active objects each frame; each one appends its triangles to
// the frame's DrawList with its sorting key.
//
//   void Collect(DrawList& out, const RenderView& view) override {
//       out.AddQuad(MakeKey(), sharedMaterial().get(), texture, corners);
//   }
//
// Subclasses register the sorting fields with their own type named, as members of the base:
//   type.Field<std::string>("sortingLayer", &Image::sortingLayer).Field<int>("sortingOrder",
//   &Image::sortingOrder);
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/DrawList.hpp"

namespace engine {

class Camera;
class Material;

// What the frame is drawn for: the game-area size in pixels and the camera of world items.
struct RenderView {
    int screenWidth = 720;
    int screenHeight = 1280;
    const Camera* camera = nullptr;
};

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayer = "Default";  // a layer name or its index
    int sortingOrder = 0;

    int sortingLayerValue() const;
    // Key from the sorting fields and the world z of this object.
    DrawKey MakeKey(bool screenSpace = false) const;

    // Shared materials are used as they are; `material()` gives this renderer its own copy of the
    // first one on first use (so changing it touches no other object).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>>& sharedMaterials() { return materials_; }
    Material& material();

    virtual void Collect(DrawList& out, const RenderView& view) = 0;

    // Every live renderer, in creation order (the render system filters by isActiveAndEnabled).
    static const std::vector<Renderer*>& All();

  protected:
    // The material a subclass starts with when none was set.
    virtual std::shared_ptr<Material> DefaultMaterial() const;

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsMaterial_ = false;
    std::size_t registryIndex_ = 0;
    mutable std::string resolvedLayerName_;
    mutable int resolvedLayer_ = 0;
    mutable bool layerResolved_ = false;
};

}  // namespace engine
