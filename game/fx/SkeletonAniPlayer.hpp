#pragma once
// Plays a list of one-shot animations one after another on a SkeletonAni, each after its wait
// and with its chance, returning to the default animation after each; round and round when
// `IsLoop`. Template settings list the cells side by side:
//   "AniPlayCellList.waitTime": [1, 2], "AniPlayCellList.aniName": ["blink", "wave"],
//   "AniPlayCellList.playRate": [1, 0.5]
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/fx/AniPlayeCell.hpp"

namespace game {

class SkeletonAni;

class SkeletonAniPlayer final : public engine::Component {
  public:
    std::string defaultAniName;
    std::vector<AniPlayeCell> AniPlayCellList;
    engine::Ref<SkeletonAni> skeletonAni;
    int CheckIndex = 0;
    bool IsLoop = true;

    void ResetAllWaitTimeLeft();

    void Start() override;
    void Update() override;

  private:
    std::int64_t startFrame_ = -1;  // the schedule steps from the frame after the first
};

}  // namespace game
