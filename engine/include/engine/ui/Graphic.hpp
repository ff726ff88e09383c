#pragma once
// The base of what a canvas draws (Image, Text). A graphic builds its triangles in its
// RectTransform's local space; the canvas places them on the screen in hierarchy order (later
// siblings over earlier ones). With `raycastTarget` the graphic takes pointer hits.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture;

// Triangles of one graphic, grouped by texture (text may span several atlas pages).
struct UiMesh {
    struct Part {
        const Texture* texture = nullptr;  // null: white
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // Parts past the ones in use are left empty with their storage kept, so that the canvas can
    // fill one mesh for every graphic of every frame without allocating.
    std::vector<Part> parts;
    std::size_t partsInUse = 0;
    void Clear() {
        for (std::size_t i = 0; i < partsInUse; ++i) {
            parts[i].vertices.clear();
            parts[i].indices.clear();
        }
        partsInUse = 0;
    }
    Part& PartFor(const Texture* texture);
    // Adds an upright quad from its lower left p0 to its upper right p1; uv0 and uv1 are the texture
    // coordinates at those corners (pictures run from the top, so a whole one is (0, 1)-(1, 0)).
    void AddQuad(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c);
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Awake() override;

    RectTransform& rectTransform();
    // The canvas this graphic is drawn on (the nearest above it), or null.
    Canvas* canvas() const;
    // A multiplier over `color` that buttons use for their pressed look.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    Color drawColor() const;

    // Builds this graphic's triangles in local units.
    virtual void Populate(UiMesh& out) = 0;
    // Drawn with its own material instead of the canvas's (null: the canvas's). Asked after Populate.
    virtual const Material* drawMaterial() const { return nullptr; }

  private:
    Color tint_ = Color::White();
};

}  // namespace engine
