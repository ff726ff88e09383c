#pragma once
// The buttons of the game screen's HUD, as a player sees them: which are up, and where on the
// screen to press them. Bots and tests press them through the pointer like a player would.
#include <array>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace game::hud {

struct HudButtons {
    engine::GameObject* next = nullptr;         // the next button after a clear
    engine::GameObject* retry = nullptr;        // the plain retry button (also the offer's retry)
    engine::GameObject* bulletVideo = nullptr;  // the bullet offer's video button
    engine::GameObject* adRetry = nullptr;      // the panel's retry behind a video
    engine::GameObject* skip = nullptr;         // the panel's continue to the next level
    engine::GameObject* burst = nullptr;        // the burst button beside the full gauge
    engine::GameObject* freeBurst = nullptr;    // the free burst offer's video button
    // The corner button of a video ad playing over the game, once the ad has played to its end or
    // offers a skip (the ad takes every other tap until it is gone).
    engine::GameObject* adClose = nullptr;
    bool adPlaying = false;

    // The HUD of the active scene (any button it lacks stays null).
    static HudButtons Find();
    // Shown on screen (its object and every parent active).
    static bool IsUp(const engine::GameObject* button);
    // The centre of the button's rect in game-area pixels, from the lower left; none when it has
    // no canvas.
    static std::optional<engine::Vec2> ScreenPoint(const engine::GameObject& button);
};

// HudButtons::Find for a caller that asks every frame (the bot): the HUD's widgets are looked up
// once and kept while they all live, so a frame does not walk the whole scene.
class HudButtonsFinder {
  public:
    HudButtons Find();

  private:
    std::array<engine::Ref<engine::Component>, 6> widgets_;
};

}  // namespace game::hud
