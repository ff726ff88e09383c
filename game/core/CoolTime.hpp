#pragma once
// Elapsed time counting up to a period; "ready" once it reaches the period. The usual pattern:
// Update(frame time) every frame; when IsColdDown(), do the work and IntoCoolDown(0).
namespace game {

class CoolTime {
  public:
    CoolTime() = default;
    explicit CoolTime(float vmax) : mMax(vmax) {}

    void Update(float second);
    bool IsColdDown() const { return mLeft >= mMax; }
    void IntoCoolDown(float left) { mLeft = left; }
    void EndCoolDown() { mLeft = mMax; }
    void ResetCoolTime(float vmax, float vLeft) {
        mMax = vmax;
        mLeft = vLeft;
    }
    float GetMaxTime() const { return mMax; }
    float GetCoolTimeLeft() const { return mMax - mLeft; }
    float GetLeftTime() const { return mLeft; }
    // Progress from 0 to 1; a zero period is ready from the start, so it reads as complete.
    float GetRate() const { return mMax > 0 ? mLeft / mMax : 1.0f; }

    float mLeft = 0;  // elapsed, despite the name
    float mMax = 0;
};

}  // namespace game
