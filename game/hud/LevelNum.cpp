/*
 * Rewrites the level label each time FlushLevelNum is sent.
 */
#include "game/hud/LevelNum.hpp"

#include <string>

#include "engine/core/Reflection.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(LevelNum) {
    type.Field("text", &LevelNum::text).Field("OffSet", &LevelNum::OffSet);
}

void LevelNum::Awake() {
    hud::Listen(*this, GameEvent::FlushLevelNum, [this] { FlushLevelNum(); });
}

void LevelNum::FlushLevelNum() {
    // A label left unset falls back to the Text on this same object.
    if (!text) text = GetComponent<engine::Text>();
    const LaserManager* lm = LaserManager::instance;
    if (!text || !lm) return;
    std::string s = std::to_string(lm->level + OffSet);
    // Level 4 with an OffSet of 1 shows "5"; an unchanged label is not set again.
    if (text->text != s) text->SetText(std::move(s));
}

}  // namespace game
