/*
 * Replaces the splash's flat logo with a skeletal one by putting a callback in LogoSplash's static
 * onShowLogo slot, and empties the slot on destruction.
 */
#include "game/scenes/ArmatureLogo.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/scenes/LogoSplash.hpp"

namespace game {

SHARDFALL_COMPONENT(ArmatureLogo) {
    type.Field("armature", &ArmatureLogo::armature).Field("worldPos", &ArmatureLogo::worldPos);
}

void ArmatureLogo::Awake() {
    // The fields are copied into the callback, so it needs no pointer to this component, and
    // changing them after Awake has no effect.
    LogoSplash::onShowLogo = [armature = armature, pos = worldPos](engine::GameObject& logo) {
        engine::GameObject* shown = TemplatePathConfig::Create(armature);
        if (!shown) return;  // the template's error is logged; the title still shows
        shown->transform().SetLocalPosition(pos);
        if (auto* picture = logo.GetComponent<engine::Graphic>()) picture->SetEnabled(false);
    };
}

void ArmatureLogo::OnDestroy() {
    LogoSplash::onShowLogo = nullptr;
}

}  // namespace game
