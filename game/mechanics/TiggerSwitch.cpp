/*
 * Trigger runs once and passes each listed object to TriggerObj, which applies every action whose
 * flag is set and whose component the object has. TriggerObj calls itself for wall shadows and,
 * with checkChild, for children, so one listed root can start a whole subtree. The switch's own
 * object is removed last.
 */
#include "game/mechanics/TiggerSwitch.hpp"

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/slicing/Slicer2D.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "game/gameplay/LevelConfig.hpp"
#include "game/gameplay/WallShadow.hpp"
#include "game/mechanics/AutoMove.hpp"
#include "game/mechanics/AutoScale.hpp"

namespace game {

SHARDFALL_COMPONENT(TiggerSwitch) {
    type.Field<bool>("isDestroyOldLaser", &TiggerSwitch::isDestroyOldLaser)
        .Field("objList", &TiggerSwitch::objList)
        .Field("transformation", &TiggerSwitch::transformation)
        .Field("autoMove", &TiggerSwitch::autoMove)
        .Field("autoRotation", &TiggerSwitch::autoRotation)
        .Field("moveByPath", &TiggerSwitch::moveByPath)
        .Field("startTrigger", &TiggerSwitch::startTrigger)
        .Field("autoScale", &TiggerSwitch::autoScale)
        .Field("checkChild", &TiggerSwitch::checkChild)
        .Field("isBoomed", &TiggerSwitch::isBoomed);
}

void TiggerSwitch::Trigger() {
    if (isBoomed) return;
    // Set before the walk, so switches that list each other do not loop.
    isBoomed = true;
    // The list may hold objects this call destroys or moves; walk a copy of the handles.
    const auto list = objList;
    for (const auto& ref : list) TriggerObj(ref.get());
    RemoveTriggerObject();
}

void TiggerSwitch::TriggerObj(engine::GameObject* obj) {
    if (!obj) return;
    // The switch's own children would go with it.
    if (obj->parent() == &gameObject())
        if (engine::Transform* root = LevelConfig::targetRoot.get()) obj->transform().SetParent(root, true);
    if (transformation)
        if (auto* s = obj->GetComponent<engine::slicing::Slicer2D>()) {
            // The slicer is enabled and the layer set together; objects without a slicer keep
            // their layer.
            s->SetEnabled(true);
            obj->SetLayer(0);
        }
    if (autoMove)
        if (auto* m = obj->GetComponent<AutoMove>()) m->SetEnabled(true);
    if (autoRotation)
        if (auto* r = obj->GetComponent<AutoRotation>()) r->SetEnabled(true);
    if (moveByPath)
        if (auto* p = obj->GetComponent<engine::PathTween>()) p->Restart(false);
    if (auto* shadow = obj->GetComponent<WallShadow>(); shadow && shadow->shadowspr) {
        // The shadow moves with its wall.
        engine::GameObject* s = &shadow->shadowspr->gameObject();
        // One visit per active motion flag: autoMove with moveByPath makes two, and none leaves
        // the shadow alone. Each visit applies all flags to the shadow, not just the one counted.
        // The s != obj test stops an object that is its own shadow from recursing for ever.
        const int visits = int{autoMove} + int{autoRotation} + int{moveByPath};
        for (int k = 0; k < visits && s != obj; ++k) TriggerObj(s);
    }
    // Fires any kind of trigger on the object, so a switch can set off bombs or further switches;
    // the test against this keeps it from calling itself.
    if (startTrigger)
        if (auto* t = obj->GetComponent<GameTrigger>(); t && t != this) t->Trigger();
    if (autoScale)
        if (auto* a = obj->GetComponent<AutoScale>()) a->SetEnabled(true);
    if (checkChild) {
        // The handles are copied first, since the actions below may change the child list during
        // the walk.
        std::vector<engine::Ref<engine::GameObject>> children;
        for (const auto& ch : obj->children()) children.emplace_back(ch.get());
        for (const auto& ch : children) TriggerObj(ch.get());
    }
}

}  // namespace game
