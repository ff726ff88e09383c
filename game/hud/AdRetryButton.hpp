#pragma once
// After five retries of a level: retry behind a rewarded video, or continue to the next level.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class AdRetryButton final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::GameObject> continueButton;

    void Start() override;

    void checkRetryButton();
    void clickretry();
    void clicknext();
    void flushPercent();
    void ResetGame();
};

}  // namespace game
