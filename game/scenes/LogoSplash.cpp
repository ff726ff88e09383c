/*
 * Runs the splash from the start of the background load until the next scene is let in. TabToStart
 * begins the load with activation held back; from then on Update advances the logo delay, the fade
 * and the minimum stay, and opens the way when both load and stay allow it. The two static hooks
 * let other code replace the logo's entrance and the cleanup on leaving.
 */
#include "game/scenes/LogoSplash.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Graphic.hpp"

namespace game {

SHARDFALL_COMPONENT(LogoSplash) {}

namespace {
const engine::StaticReset kReset([] {
    LogoSplash::onShowLogo = nullptr;
    LogoSplash::onLeave = &SceneChange::ClearSkeletonCaches;
});
}  // namespace

void LogoSplash::TabToStart() {
    // A second call would start another load and restart the minimum stay.
    if (IsBackToLoginClicked) return;
    IsBackToLoginClicked = true;
    WaitLoad.IntoCoolDown(0);
    async = engine::SceneManager::LoadSceneAsync(kNextScene);
    async->allowSceneActivation = false;
}

void LogoSplash::Update() {
    if (!async) return;
    const float dt = engine::Time::deltaTime();
    DelayShowLogoTime.Update(dt);
    // Runs before ShowLogo, so a fade begun in this frame gets its first time step in the next
    // one.
    FadeLogo(dt);
    if (!IsShowLogo && DelayShowLogoTime.IsColdDown()) {
        IsShowLogo = true;
        ShowLogo();
    }
    WaitLoad.Update(dt);
    // A load that failed has been reported by the engine; there is nothing to let in.
    if (async->failed() || async->progress() < 0.9f || !WaitLoad.IsColdDown()) return;
    engine::log::Info("LogoSplash  async.allowSceneActivation _------------ {:.3f}", engine::Time::time());
    // The flag keeps onLeave to one call even if Update runs again before the scene is gone.
    if (!IsDeActiveSecen && onLeave) onLeave();
    async->allowSceneActivation = true;
    IsDeActiveSecen = true;
}

void LogoSplash::ShowLogo() {
    engine::GameObject* panel = engine::GameObject::Find("Canvas/Panel");
    engine::Transform* logo = panel ? panel->transform().Find("logo") : nullptr;
    if (!logo) {
        engine::log::Warn("LogoSplash: the splash has no \"Canvas/Panel/logo\"");
        return;
    }
    logo->gameObject().SetActive(true);
    if (onShowLogo) {
        onShowLogo(logo->gameObject());
        return;
    }
    if (auto* g = logo->gameObject().GetComponent<engine::Graphic>()) {
        logoGraphic_ = g;
        // The picture's own alpha is the fade's target: with 0.8, the alpha is 0.4 after 0.3 s.
        // The zero step below makes the logo transparent at once.
        logoAlpha_ = g->color.a;
        fadeTime_ = 0;
        FadeLogo(0);
    }
    const engine::Vec3 full = logo->localScale();
    logo->SetLocalScale(full * 0.8f);
    engine::Tweens::ScaleTo(*logo, full, 0.6f);
}

void LogoSplash::FadeLogo(float dt) {
    // A negative fadeTime_ means that no fade is running.
    if (fadeTime_ < 0 || !logoGraphic_) return;
    constexpr float kFade = 0.6f;
    fadeTime_ += dt;
    engine::Color c = logoGraphic_->color;
    c.a = logoAlpha_ * std::min(1.0f, fadeTime_ / kFade);
    logoGraphic_->color = c;
    if (fadeTime_ >= kFade) fadeTime_ = -1;
}

}  // namespace game
