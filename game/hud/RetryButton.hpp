#pragma once
// The plain retry button, or (until the level has had a bullet grant) the bullet offer in its place.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class RetryButton final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> adAddBulletObj;

    void Start() override;

    void checkRetryButton();
    void FlushBulletNum();
    void flushPercent();
    void resetGame();
    void clickretry();

  private:
    void HideAll();
    void SetOwnImage(bool on);
};

}  // namespace game
