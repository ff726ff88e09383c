#pragma once
// One step of a SkeletonAniPlayer's schedule: after `waitTime` seconds (from the previous step's
// play), play `aniName` once, with a chance of `playRate` tried once a frame.
#include <string>

namespace game {

struct AniPlayeCell {
    float waitTime = 0;
    std::string aniName;
    float playRate = 1;
    float _waitTimeLeft = 0;

    float waitTimeLeft() const { return _waitTimeLeft; }
    void SetWaitTimeLeft(float v) { _waitTimeLeft = v; }
    void ResetWaitTimeLeft() { _waitTimeLeft = waitTime; }
};

}  // namespace game
