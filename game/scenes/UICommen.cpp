/*
 * Awake binds the object's button to OpenUI or CloseUI, or to nothing for None. OpenUI creates the
 * panel, finds the canvas and attaches the panel to it; the canvas reference is shared by all
 * UICommen components.
 */
#include "game/scenes/UICommen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/util/CompmentHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(UICommen) {
    type.Field("OpenUITemplate", &UICommen::OpenUITemplate)
        .Field("shopID", &UICommen::shopID)
        .Enum("clickAction", &UICommen::clickAction, {"None", "OpenUI", "CloseUI"});
}

namespace {
// The canvas reference is static and would outlive a component, so it is cleared with the engine's
// static reset.
const engine::StaticReset kReset([] { UICommen::m_canvas.reset(); });
}  // namespace

void UICommen::Awake() {
    if (clickAction == UICommenAction::OpenUI)
        CompmentHelper::SetButtonCall(&transform(), [this] { OpenUI(); });
    else if (clickAction == UICommenAction::CloseUI)
        CompmentHelper::SetButtonCall(&transform(), [this] { CloseUI(); });
}

engine::GameObject* UICommen::OpenUI() {
    engine::GameObject* panel = TemplatePathConfig::Create(OpenUITemplate);
    if (!panel) return nullptr;  // Create has logged the missing template
    // Looked up by name only while the shared reference is empty; later calls reuse it.
    if (!m_canvas) {
        engine::GameObject* found = engine::GameObject::Find("Canvas");
        m_canvas = found ? found->GetComponent<engine::Canvas>() : nullptr;
    }
    if (!m_canvas) {
        engine::log::Error("UICommen: no \"Canvas\" to open \"{}\" on", OpenUITemplate);
        // The panel was created before the canvas was known, so it must be destroyed here or it
        // would stay behind without a parent.
        engine::Destroy(panel);
        return nullptr;
    }
    panel->transform().SetParent(&m_canvas->transform(), false);
    panel->SetActive(true);
    return panel;
}

void UICommen::CloseUI() {
    engine::Destroy(&gameObject());
}

}  // namespace game
