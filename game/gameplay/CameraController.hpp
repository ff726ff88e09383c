#pragma once
// Fits the game camera to the device so the 720-pixel design width is always fully visible
// (taller screens see more height), and records the screen metrics other parts read.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class CanvasScaler;
}

namespace game {

class CameraController final : public engine::Component {
  public:
    static inline engine::Ref<engine::GameObject> cavas;
    engine::Ref<engine::CanvasScaler> cav;

    float cameraSizeWidth() const { return _cameraSizeWidth; }
    float cameraSizeHeight() const { return _cameraSizeHeight; }
    float cameraSizeWidthHalf() const { return _cameraSizeWidthHalf; }
    float cameraSizeHeightHalf() const { return _cameraSizeHeightHalf; }
    float screenWidth() const { return _screenWidth; }
    float screenHeight() const { return _screenHeight; }
    float aspectRatio() const { return _aspectRatio; }
    float screeScaleW() const { return _screeScaleW; }

    void Awake() override { Init(); }
    void Start() override;

    void Init();
    void AdjustCameraWidth();

  private:
    float _cameraSizeWidth = 0, _cameraSizeHeight = 0;
    float _cameraSizeWidthHalf = 0, _cameraSizeHeightHalf = 0;
    float _screenWidth = 0, _screenHeight = 0;
    float _aspectRatio = 0;
    float _screeScaleW = 0;
};

}  // namespace game
