#pragma once
// Post-processing: an enabled ImageEffect on a camera's object receives the camera's finished image
// and writes its result to `destination`. Effects on one camera run in component order, each one's
// destination feeding the next; UI is drawn after them. A back end that draws no pixels (the null
// renderer) skips them.
#include "engine/core/Component.hpp"

namespace engine {

class Material;
class RenderTexture;
class Texture;

class ImageEffect : public Component {
  public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
    // True when this frame's result would be the image as it came (an idle ripple): the effect is
    // then skipped, a full-image pass saved.
    virtual bool LeavesImageUnchanged() const { return false; }
};

class Graphics {
  public:
    // Copies `source` into `destination` (scaling to its size), through `material` when given:
    // one pass, or every pass in order when `pass` is -1. Without a material it is a plain copy.
    static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr,
                     int pass = -1);
};

}  // namespace engine
