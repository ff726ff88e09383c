#pragma once
// The reporting points of the game's analytics events. The pushes record nothing: the only
// analytics that leave the game are the level clear and the start-up calls of AnalyticsManager.
#include "engine/core/Component.hpp"
#include "game/analytics/PlayerEvent.hpp"

namespace game {

class PlayDataManager final : public engine::Component {
  public:
    static inline PlayDataManager* Instance = nullptr;
    int LevelStartTime = 0;

    void Awake() override;
    void OnDestroy() override;

    void Push(PlayerEvent /*ename*/) {}
    void Push(PlayerEvent /*ename*/, PlayerEvent /*par*/, int /*parV1*/) {}
    void Push(PlayerEvent /*ename*/, PlayerEvent /*par*/, int /*parV1*/, PlayerEvent /*par2*/,
              int /*parV2*/) {}
    void Push(PlayerEvent /*ename*/, PlayerEvent /*par*/, int /*parV1*/, PlayerEvent /*par2*/, int /*parV2*/,
              PlayerEvent /*par3*/, int /*parV3*/) {}
    void PushLevelClear(int /*level*/, int /*levelClearTime*/) {}
    void CheckLevelSend(PlayerEvent /*ename*/, int /*levelNum*/) {}
    void init() {}

    // Whole seconds since the app started (the fraction dropped).
    void SaveLevelStartTime();
    int GetLevelCompliteDeltaTime() const;
};

}  // namespace game
