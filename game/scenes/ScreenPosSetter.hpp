#pragma once
// Keeps one object in its place relative to the screen centre or an edge as the screen size
// changes, always laid out again from the placement the scene gave it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

enum class ScreenPosType {
    ScreenPosType_Mid = 0,
    ScreenPosType_Top = 1,
    ScreenPosType_Bottom = 2,
    ScreenPosType_Left = 3,
    ScreenPosType_Right = 4,
};

class ScreenPosSetter final : public engine::Component {
  public:
    ScreenPosType PosType = ScreenPosType::ScreenPosType_Mid;
    engine::Vec3 StartPos{};
    engine::Vec3 StartScale{1, 1, 1};
    float MaxScaleRate = 2;
    float MinScaleRate = 0.6f;
    bool IsInited = false;
    float lastwidth = 0;
    float lastheight = 0;

    void Start() override { CheckScreen(); }
    void LateUpdate() override { CheckScreen(); }

    void Init();
    void Flush();
    void SetPosTypeMid();

  private:
    void CheckScreen();
    // The screen's width-to-height ratio over the design's.
    static float AspectFactor();
};

}  // namespace game
