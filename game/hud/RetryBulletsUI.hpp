#pragma once
// The bullet offer: a rewarded video for a fresh set of bullets, with the retry element held back
// behind a 3-2-1 count.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/CoolTime.hpp"

namespace game {

class RetryBulletsUI final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> retry;
    engine::Ref<engine::Text> recount;
    // The offer's video button; its tap runs ShowRewardAD.
    engine::Ref<engine::GameObject> videoButton;
    CoolTime recountCD{3};

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartShowUI();
    void ShowRewardAD();
    void FlushBulletNum();
    void flushPercent();

  private:
    void WriteSecondsLeft();
};

}  // namespace game
