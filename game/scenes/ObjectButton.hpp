#pragma once
// A world sprite with a box collider that works as a button through the engine's per-collider
// pointer messages: picture swaps for pressed and greyed looks, an optional press scale, and a
// single callback each for click, press and release.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ObjectButton final : public engine::Component {
  public:
    std::string normalPath;
    std::string clickDownPath;
    std::string GrayPath;
    engine::Ref<engine::SpriteRenderer> spr;
    std::function<void()> clickcall;
    std::function<void()> mouseDownCall;
    std::function<void()> mouseUpCall;
    bool IsScaleType = false;
    float scaleRate = 1.2f;

    void Awake() override;
    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;

    void AddClick(std::function<void()> callback) { clickcall = std::move(callback); }
    void AddDownUp(std::function<void()> down, std::function<void()> up);
    // Enables or disables the box collider (a disabled one gets no pointer messages), then greys
    // the picture when disabled.
    void ClickEnable(bool value);
    void SetGray(bool gray);

  private:
    void Swap(const std::string& path);
    void Release();
};

}  // namespace game
