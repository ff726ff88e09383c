#pragma once
// The game's ad policy: starts the ad client 30 frames after it is created, keeps both kinds of
// video requested, shows a full-screen video between levels (never before level 13, never within
// the cool-down), and holds the rewarded-video decision and the rotating counter of rewarded plays.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class VideoAD;

class ADManager final : public engine::Component {
  public:
    static inline ADManager* instance = nullptr;
    // Shared by every manager and kept across scene changes.
    static inline CoolTime insertADCoolTime{180};

    engine::Ref<VideoAD> videoAD;
    int rewardADPlayingNum = 2;
    int TestModeType = 0;
    int waitInitFrame = 30;
    int RewardType = 0;

    // Debug: show a rewarded video as soon as one has loaded after initialisation (--show-ad).
    static inline bool showAdOnStart = false;

    void Update() override;
    void OnDestroy() override;

    void initData();
    void RewardADLoad();
    void CheckShowRewardAD(int vRewardType);
    bool checkPlayReward();
    void RewardPlayNumPP();
    void RewardADReward();
    void RewardClosed() {}
    bool IsNeedShowInsertAD() const;
    bool ShowInsertAD();
    void CheckShowInsertAD();

    static constexpr int kFirstInsertADLevel = 13;
    static constexpr float kInsertADFirstWait = 180;
    static constexpr float kInsertADCoolDown = 60;
};

}  // namespace game
