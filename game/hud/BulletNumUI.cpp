/*
 * Keeps a label and an out-of-bullets marker in step with the level's bullet count, refreshed once
 * at start and then on an event; a second event plays the label's animation.
 */
#include "game/hud/BulletNumUI.hpp"

#include <string>

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(BulletNumUI) {
    type.Field("noBullet", &BulletNumUI::noBullet)
        .Field("text", &BulletNumUI::text)
        .Field("ani", &BulletNumUI::ani);
}

void BulletNumUI::Start() {
    // The first child, when there is one, replaces whatever noBullet was set to.
    if (transform().childCount() > 0) noBullet = &transform().GetChild(0)->gameObject();
    hud::Listen(*this, GameEvent::FlushBulletNum, [this] { FlushBulletNum(); });
    hud::Listen(*this, GameEvent::ShowBulletAni, [this] { ShowBulletAni(); });
    FlushBulletNum();
}

void BulletNumUI::FlushBulletNum() {
    const LaserManager* lm = LaserManager::instance;
    if (!lm || !lm->levelconfig) return;
    const int n = lm->levelconfig->BulletNum();
    // Switched before the label is looked up, so the marker works on an object without text.
    if (noBullet) noBullet->SetActive(n == 0);
    if (!text) text = GetComponent<engine::Text>();
    if (!text) return;
    std::string s;
    if (n > 0) s.append("x").append(std::to_string(n));
    if (text->text != s) text->SetText(std::move(s));
}

void BulletNumUI::ShowBulletAni() {
    // Looked up on first use and kept; without an animator the event does nothing.
    if (!ani) ani = GetComponent<engine::Animator>();
    if (ani) ani->Play("BulletNumShow", 0);
}

}  // namespace game
