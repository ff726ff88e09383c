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
template <class T>
T* FindOne() {
    for (const auto& root : engine::Engine::Current()->activeScene().roots())
        for (T* c : root->GetComponentsInChildren<T>(true)) return c;
    return nullptr;
}
}  // namespace

HudButtons HudButtons::Find() {
    HudButtons b;
    if (auto* c = FindOne<NextButton>()) b.next = &c->gameObject();
    if (auto* c = FindOne<RetryButton>()) b.retry = &c->gameObject();
    if (auto* c = FindOne<RetryBulletsUI>()) b.bulletVideo = c->videoButton.get();
    if (auto* c = FindOne<AdRetryButton>()) {
        b.adRetry = c->retryButton.get();
        b.skip = c->continueButton.get();
    }
    if (auto* c = FindOne<chargeUI>()) b.burst = c->clickButton.get();
    if (auto* c = FindOne<FreeBurst>()) b.freeBurst = c->videoButton.get();
    if (auto* ad = engine::sdk::VideoAdPlayer::current(); ad && !ad->IsDestroyPending()) {
        b.adPlaying = true;
        // Watched to its end (a rewarded video pays only then), or skipped once it may be.
        if ((ad->hasEnded() && ad->closeOffered()) || ad->skipOffered())
            if (engine::Transform* corner = ad->transform().Find("CornerButton"))
                b.adClose = &corner->gameObject();
    }
    return b;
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
    const engine::Vec2 centre = rect ? rect->rect().center() : engine::Vec2{};
    return canvas->LocalToScreen(button.transform()).Apply(centre);
}

}  // namespace game::hud
