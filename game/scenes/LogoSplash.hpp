#pragma once
// The splash scene's controller: loads "LoginUI" in the background from the first frame, shows
// the logo after a second, and lets the loaded scene in once it is nearly ready and the splash
// has stayed at least 2.5 s.
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/CoolTime.hpp"
#include "game/scenes/SceneChange.hpp"

namespace engine {
class Graphic;
}

namespace game {

class LogoSplash final : public engine::Component {
  public:
    static constexpr const char* kNextScene = "LoginUI";

    bool IsShowLogo = false;
    CoolTime DelayShowLogoTime{1.0f};
    std::shared_ptr<engine::AsyncOperation> async;
    bool IsBackToLoginClicked = false;
    bool IsDeActiveSecen = false;
    CoolTime WaitLoad{2.5f};

    // Called with the logo object when it is shown: where an armature logo starts its animation.
    // Without one, the logo fades and grows in with tweens.
    static inline std::function<void(engine::GameObject& logo)> onShowLogo;
    // Called once just before the next scene is let in: the splash empties the skeletal
    // animation caches there. Tests put a counter in its place.
    static inline std::function<void()> onLeave = &SceneChange::ClearSkeletonCaches;

    void Start() override { TabToStart(); }
    void Update() override;

    void TabToStart();

  private:
    void ShowLogo();
    void FadeLogo(float dt);
    engine::Ref<engine::Graphic> logoGraphic_;
    float logoAlpha_ = 1, fadeTime_ = -1;
};

}  // namespace game
