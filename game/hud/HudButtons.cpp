/*
 * Finds the HUD's widgets in the active scene, reads their button objects and turns a button into
 * a screen point. Both Find methods end in ButtonsOf and differ in how they get the widgets:
 * HudButtons::Find searches the scene on each call, while HudButtonsFinder keeps references
 * between calls. The buttons and the ad state are read afresh each time in either case.
 */
#include "game/hud/HudButtons.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/sdk/VideoAdPlayer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/hud/AdRetryButton.hpp"
#include "game/hud/FreeBurst.hpp"
#include "game/hud/NextButton.hpp"
#include "game/hud/RetryBulletsUI.hpp"
#include "game/hud/RetryButton.hpp"
#include "game/hud/chargeUI.hpp"

namespace game::hud {

namespace {
// The first match in root order wins, so a second T in the scene is ignored.
template <class T>
T* FindOne() {
    for (const auto& root : engine::Engine::Current()->activeScene().roots())
        for (T* c : root->GetComponentsInChildren<T>(true)) return c;
    return nullptr;
}
}  // namespace

namespace {
struct Widgets {
    NextButton* next = nullptr;
    RetryButton* retry = nullptr;
    RetryBulletsUI* bullets = nullptr;
    AdRetryButton* adRetry = nullptr;
    chargeUI* charge = nullptr;
    FreeBurst* freeBurst = nullptr;
};

Widgets FindWidgets() {
    return {FindOne<NextButton>(),    FindOne<RetryButton>(), FindOne<RetryBulletsUI>(),
            FindOne<AdRetryButton>(), FindOne<chargeUI>(),    FindOne<FreeBurst>()};
}

// A button is filled in whether or not it is showing, so callers still need IsUp before pressing
// it.
HudButtons ButtonsOf(const Widgets& w) {
    HudButtons b;
    if (auto* c = w.next) b.next = &c->gameObject();
    if (auto* c = w.retry) b.retry = &c->gameObject();
    if (auto* c = w.bullets) b.bulletVideo = c->videoButton.get();
    if (auto* c = w.adRetry) {
        b.adRetry = c->retryButton.get();
        b.skip = c->continueButton.get();
    }
    if (auto* c = w.charge) b.burst = c->clickButton.get();
    if (auto* c = w.freeBurst) b.freeBurst = c->videoButton.get();
    if (auto* ad = engine::sdk::VideoAdPlayer::current(); ad && !ad->IsDestroyPending()) {
        b.adPlaying = true;
        // Watched to its end (a rewarded video pays only then), or skipped once it may be.
        if ((ad->hasEnded() && ad->closeOffered()) || ad->skipOffered())
            if (engine::Transform* corner = ad->transform().Find("CornerButton"))
                b.adClose = &corner->gameObject();
    }
    return b;
}
}  // namespace

HudButtons HudButtons::Find() {
    return ButtonsOf(FindWidgets());
}

HudButtons HudButtonsFinder::Find() {
    bool kept = true;
    // One lost reference makes all six be looked up again. A scene that lacks one of the widgets,
    // say the free burst offer, is therefore searched on every call.
    for (const auto& w : widgets_) kept = kept && w;
    if (!kept) {
        // A widget gone (a new scene) or never found: look again, as Find does.
        const Widgets found = FindWidgets();
        // This order must match the indexes in the casts below (0 is next, 5 is freeBurst),
        // because static_cast does not check the type.
        widgets_ = {found.next, found.retry, found.bullets, found.adRetry, found.charge, found.freeBurst};
        return ButtonsOf(found);
    }
    return ButtonsOf(
        {static_cast<NextButton*>(widgets_[0].get()), static_cast<RetryButton*>(widgets_[1].get()),
         static_cast<RetryBulletsUI*>(widgets_[2].get()), static_cast<AdRetryButton*>(widgets_[3].get()),
         static_cast<chargeUI*>(widgets_[4].get()), static_cast<FreeBurst*>(widgets_[5].get())});
}

bool HudButtons::IsUp(const engine::GameObject* button) {
    return button && button->activeInHierarchy();
}

std::optional<engine::Vec2> HudButtons::ScreenPoint(const engine::GameObject& button) {
    engine::Canvas* canvas = button.GetComponentInParent<engine::Canvas>();
    if (!canvas) return std::nullopt;
    canvas = canvas->rootCanvas();
    canvas->Layout();
    const auto* rect = button.GetComponent<engine::RectTransform>();
    // The centre is in the button's own space and LocalToScreen maps it to the screen; without a
    // RectTransform the object's origin is used instead.
    const engine::Vec2 centre = rect ? rect->rect().center() : engine::Vec2{};
    return canvas->LocalToScreen(button.transform()).Apply(centre);
}

}  // namespace game::hud
