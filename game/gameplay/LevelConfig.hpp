#pragma once
// The root component of every level template: where the level's parts are, its bullets and clear
// percentage, and the volleys of its cannons (one per player tap, rapid ones during energy shooting).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class Cannon;

class LevelConfig final : public engine::Component {
  public:
    static inline engine::Ref<engine::Transform> targetRoot;
    static inline LevelConfig* instance = nullptr;

    engine::Ref<engine::Transform> cannonRoot;
    engine::Ref<engine::Transform> staticBoxRoot;
    engine::Ref<engine::Transform> BGRoot;
    engine::Ref<engine::Transform> WallRoot;
    int _BulletNum = 20;
    int BulletNumToSet = 0;
    int complitePercent = 0;
    bool IsClosePhysicFast = false;
    CoolTime autoLaserCDDelay{0.4f};
    CoolTime autoLaserCD{0.1f};
    std::vector<engine::Ref<Cannon>> cannonsList;

    int BulletNum() const { return _BulletNum; }
    void SetBulletNum(int n) { _BulletNum = n; }

    // (BulletNumToSet, or 20 when unset) + 3 per retry, at most 9.
    static int FullBulletCount(int bulletNumToSet, int reTryTime);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Shoot();
    void CannonsShoot(bool isAutoShoot);
    void AddBullet();
    void ResetBullet(int reTryTime);
    void ResetColor();
    void ChangeSPr(bool isREd);
};

}  // namespace game
