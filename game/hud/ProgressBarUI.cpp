/*
 * Shows a value as a scaled bar and a whole number, either at once through SetNum or over several
 * frames through SetTargetNum. The latter records the start and enables the component; Update then
 * moves NumNow and disables it on arrival.
 */
#include "game/hud/ProgressBarUI.hpp"

#include <cmath>
#include <string>

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(ProgressBarUI) {
    type.Field("numText", &ProgressBarUI::numText)
        .Field("barImage", &ProgressBarUI::barImage)
        .Field("MaxNum", &ProgressBarUI::MaxNum)
        .Field("changeRate", &ProgressBarUI::changeRate)
        .Field("NumNow", &ProgressBarUI::NumNow);
}

void ProgressBarUI::SetMaxNum(float max) {
    MaxNum = max;
    NumNow = 0;
    FlushRender();
}

void ProgressBarUI::SetNum(float num) {
    NumNow = num;
    // Keeping both equal stops an easing in progress at the next Update.
    TargetNum = num;
    FlushRender();
}

void ProgressBarUI::SetTargetNum(float target) {
    TargetStartNum = NumNow;
    TargetNum = target;
    flushRate = 0;
    SetEnabled(true);
}

void ProgressBarUI::FlushRender() {
    // An empty maximum shows an empty bar rather than an endless one.
    const float rate = MaxNum != 0 ? NumNow / MaxNum : 0;
    if (barImage) barImage->transform().SetLocalScale({rate, 1, 1});
    if (numText) {
        // Rounds down, so 7.9 shows as 7.
        std::string s = std::to_string(static_cast<long long>(std::floor(NumNow)));
        if (numText->text != s) numText->SetText(std::move(s));
    }
}

void ProgressBarUI::Update() {
    if (TargetNum == NumNow) {
        SetEnabled(false);
        return;
    }
    flushRate += changeRate;
    if (flushRate < 1) {
        // From 0 to 100 at a changeRate of 0.05, the first frame gives 5 and the second 10.
        NumNow = TargetStartNum + (TargetNum - TargetStartNum) * flushRate;
        FlushRender();
        return;
    }
    // Assigned exactly, so rounding cannot leave NumNow just short of the target.
    NumNow = TargetNum;
    FlushRender();
    SetEnabled(false);
}

}  // namespace game
