/*
 * Swaps a slot's child armature as the host's events arrive. The start handler builds the effect,
 * puts it in the slot and drops any placeholder; the end handler puts a placeholder in and
 * destroys the effect. `ObjectAdded` and `ObjectKong` carry the state between the two.
 */
#include "game/fx/SkeletonEffectData.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/fx/SkeletonAni.hpp"

namespace game {

namespace {
bool Live(const engine::Ref<engine::GameObject>& o) {
    // A destroyed object can still be reachable while its destruction is pending, so a non-null
    // handle alone is not enough.
    return o && !o->IsDestroyPending();
}
}  // namespace

engine::skeleton::ArmatureDisplay* SkeletonEffectData::GetPartCompment(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* d = object->GetComponent<engine::skeleton::ArmatureDisplay>()) return d;
    // The object itself comes first, then its direct children in order; deeper descendants are not
    // searched.
    for (const auto& child : object->children())
        if (auto* d = child->GetComponent<engine::skeleton::ArmatureDisplay>()) return d;
    return nullptr;
}

engine::skeleton::Slot* SkeletonEffectData::HostSlot() const {
    SkeletonAni* host = SkeletonAnimation.get();
    engine::skeleton::ArmatureDisplay* display = host ? host->mArmature.get() : nullptr;
    engine::skeleton::Armature* armature = display ? display->armature() : nullptr;
    // Looked up afresh for every event, so a host whose armature has changed is still served
    // correctly.
    engine::skeleton::Slot* slot = armature ? armature->GetSlot(SlotName) : nullptr;
    if (armature && !slot)
        engine::log::Warn("armature {} has no slot \"{}\" for an effect", armature->name(), SlotName);
    return slot;
}

void SkeletonEffectData::OnAddEffect(const engine::skeleton::EventObject&) {
    // A start event repeated without an end in between replaces the earlier effect instead of
    // stacking a second one.
    if (Live(ObjectAdded)) engine::Destroy(ObjectAdded.get());
    engine::GameObject* made = TemplatePathConfig::Create(EffectTemplate);
    engine::skeleton::ArmatureDisplay* part = GetPartCompment(made);
    if (!part || !part->armature()) return;
    engine::skeleton::Slot* slot = HostSlot();
    if (!slot) return;
    slotRoot = slot;
    slot->SetChildArmature(part->armature());
    ObjectAdded = made;
    // Removed only after the effect has taken over the slot, so the slot is not left holding the
    // placeholder's armature.
    if (Live(ObjectKong)) engine::Destroy(ObjectKong.get());
}

void SkeletonEffectData::OnDeleteEffect(const engine::skeleton::EventObject&) {
    // An end event with no effect showing is ignored, so repeated ends do not pile up
    // placeholders.
    if (!Live(ObjectAdded)) return;
    engine::skeleton::Slot* slot = HostSlot();
    if (!slot) return;
    engine::GameObject* placeholder = kong.empty() ? nullptr : TemplatePathConfig::Create(kong);
    ObjectKong = placeholder;
    engine::skeleton::ArmatureDisplay* part = GetPartCompment(placeholder);
    // Without a placeholder armature the slot is left empty, and the effect still goes.
    slot->SetChildArmature(part ? part->armature() : nullptr);
    // Comes after the slot has been given its new child, so the slot no longer refers to the
    // armature being destroyed.
    engine::Destroy(ObjectAdded.get());
    ObjectAdded = nullptr;
}

}  // namespace game
