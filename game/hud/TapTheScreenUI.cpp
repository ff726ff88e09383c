/*
 * Publishes the hint through a static pointer and hides it at start-up unless a LaserManager
 * exists with level 1 and levelClearTime 0.
 */
#include "game/hud/TapTheScreenUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace game {

SHARDFALL_COMPONENT(TapTheScreenUI) {}

namespace {
const engine::StaticReset kReset([] { TapTheScreenUI::ui = nullptr; });
}  // namespace

void TapTheScreenUI::Start() {
    ui = this;
    const LaserManager* lm = LaserManager::instance;
    if (!lm || lm->level != 1 || lm->levelClearTime != 0) gameObject().SetActive(false);
}

void TapTheScreenUI::OnDestroy() {
    // Only the registered instance clears the pointer, so a newer registration survives an older
    // one's destruction.
    if (ui == this) ui = nullptr;
}

void TapTheScreenUI::HideVisible() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

}  // namespace game
