#pragma once
// A picture stretched over its RectTransform, tinted by `color`. As a filled image only part of it
// is drawn: `fillAmount` (0..1) of its width or height from `fillOrigin`, or a radial sweep about
// its centre (origin 0 bottom, 1 right, 2 top, 3 left; clockwise unless `fillClockwise` is off).
#include <memory>
#include <string>

#include "engine/ui/Graphic.hpp"

namespace engine {

class Texture2D;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  public:
    std::string sprite;  // resource path ("" draws plain colour)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(std::string resourcePath);
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // A picture shown instead of `sprite` while set ("" clears it); buttons use it when pressed.
    void SetOverrideSprite(const std::string& resourcePath);
    const std::shared_ptr<Texture2D>& texture();
    // Sizes the rect to the picture's pixels.
    void SetNativeSize();
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

    void Populate(UiMesh& out) override;

  private:
    std::shared_ptr<Texture2D> texture_, override_;
    std::string loadedSprite_, overrideSprite_;
};

}  // namespace engine
