#pragma once
// The root of a screen-space UI: draws every Graphic below it over the world, after
// post-processing, in hierarchy order. Canvas units are screen pixels divided by the scale factor
// of a CanvasScaler on the same object (1 without one); the canvas rect fills the screen with its
// centre at the canvas object's origin. Canvases draw in order of their sorting layer and order;
// a canvas inside another is drawn as part of the outer one.
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Canvas final : public Renderer {
  public:
    Canvas();
    ~Canvas() override;

    void Awake() override;

    float scaleFactor() const;
    Vec2 size() const;  // in canvas units
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Maps an element's local space to screen pixels (lower left origin), and back.
    Affine2 LocalToScreen(const Transform& element) const;
    Vec2 ScreenToLocal(const Transform& element, Vec2 screenPoint) const;

    // Sizes the canvas to the screen and lays out every active RectTransform below it.
    void Layout();
    // The active, enabled graphics below this canvas in drawing order, each with the screen rect
    // that the RectMask2Ds above it clip it to.
    struct Drawn {
        Graphic* graphic = nullptr;
        bool clipped = false;
        Rect clip;
    };
    void GatherGraphics(std::vector<Drawn>& out) const;
    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint);

    void Collect(DrawList& out, const RenderView& view) override;

    // Every live canvas, in creation order.
    static const std::vector<Canvas*>& All();

  private:
    // Cuts the current vertices' triangles to the clip rect into clippedVertices_/clippedIndices_.
    void Clip(const Rect& clip, const std::vector<std::uint32_t>& indices);
    UiMesh scratch_;
    std::vector<Drawn> graphics_;
    std::vector<Vertex> clippedVertices_;
    std::vector<std::uint32_t> clippedIndices_;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
