/*
 * Listens from waking on and copies the energy rate into a fill image at each energy event; it
 * makes no refresh of its own, so the fill stays as it was until the first event.
 */
#include "game/hud/EnergyProgressUI.hpp"

#include "engine/core/Reflection.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(EnergyProgressUI) {
    type.Field("img", &EnergyProgressUI::img);
}

void EnergyProgressUI::Awake() {
    hud::Listen(*this, GameEvent::FlushEnergy, [this] { FlushEnergy(); });
}

void EnergyProgressUI::FlushEnergy() {
    if (!img) img = GetComponent<engine::Image>();
    if (img && LaserManager::instance) img->SetFillAmount(LaserManager::instance->GetEnergyRate());
}

}  // namespace game
