#pragma once
// The closing iris: out of bullets (and not cleared, no burst) it waits 3.5 s, closes over 3.5 s
// and then asks for a retry offer; a late clear opens it again over 1.5 s. Its parent is the panel
// it shows and hides; the panel's MaskHole cuts the hole this object's rect describes.
#include "engine/core/Component.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

enum class RetryCountState {
    RetryHold = 0,
    RetryCountDown = 1,
    RetryBack = 2,
    NextButtonShow = 3,
    RetryButtonShow = 4
};

class RetryCountDownMask final : public engine::Component {
  public:
    RetryCountState state = RetryCountState::RetryHold;
    float maxScale = 8;
    CoolTime countDownCD{3.5f};
    CoolTime countDownWaitCD{3.5f};
    CoolTime backUPCD{1.5f};
    float scaleBackupStart = 0;
    bool isBackUP = false;

    void Start() override;
    void Update() override;

    void FlushBulletNum();
    void flushPercent();
    void ResetGame();
    void StartCountDown();
    void StartBackUp();

  private:
    void SetPanelActive(bool on);
    bool IsPanelShown() const;
    void SetScale(float s);
};

}  // namespace game
