/*
 * Turns the level's percentage into a share of its goal and passes it to a sliding bar, at start
 * and on each progress event. Zero is handled apart, by emptying the image directly.
 */
#include "game/hud/ClickPercentProgressUI.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(ClickPercentProgressUI) {
    type.Field("slowChange", &ClickPercentProgressUI::slowChange);
}

void ClickPercentProgressUI::Start() {
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { flushPercent(); });
    flushPercent();
}

void ClickPercentProgressUI::flushPercent() {
    const LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    if (!slowChange) slowChange = GetComponent<BarSlowChange>();
    if (!slowChange) return;
    const int goal = LevelConfig::instance ? LevelConfig::instance->complitePercent : 80;
    // With a goal of 80, 40 percent fills half the bar and 90 is capped at 1. A goal of 0 or less
    // counts as full, which also avoids a division by zero.
    const float target =
        goal > 0 ? std::min(static_cast<float>(lm->GetPercent()) / static_cast<float>(goal), 1.0f) : 1.0f;
    if (target != 0) {
        slowChange->SetTargetRate(target);
        return;
    }
    // A new attempt empties the bar at once rather than sliding back.
    if (!slowChange->BarIMG) slowChange->BarIMG = slowChange->GetComponent<engine::Image>();
    if (slowChange->BarIMG) slowChange->BarIMG->SetFillAmount(0);
    // The target has to go to 0 as well, or the bar's next updates would slide it back up to the
    // old one.
    slowChange->SetTargetRate(0);
}

}  // namespace game
