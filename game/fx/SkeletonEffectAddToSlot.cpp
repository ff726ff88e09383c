/*
 * Connects each effect record to two frame events of a host SkeletonAni. Start hands every record
 * it reaches the shared `kong` path and the host, then registers a start and an end callback under
 * the record's event names. From then on the host's event dispatch drives the records, and this
 * component mainly keeps them alive.
 */
#include "game/fx/SkeletonEffectAddToSlot.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "game/fx/RecordListField.hpp"
#include "game/fx/SkeletonAni.hpp"

namespace game {

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    auto& info =
        engine::ComponentRegistry::Instance().Add("SkeletonEffectAddToSlot", typeid(SkeletonEffectAddToSlot),
                                                  [] { return std::make_unique<SkeletonEffectAddToSlot>(); });
    engine::TypeBuilder<SkeletonEffectAddToSlot> type(info);
    type.Field("SkeletonAnimation", &SkeletonEffectAddToSlot::SkeletonAnimation)
        .Field("kong", &SkeletonEffectAddToSlot::kong);
    using S = SkeletonEffectAddToSlot;
    using D = SkeletonEffectData;
    RecordListField(info, "EffectList.EffectTemplate", &S::EffectList, &D::EffectTemplate);
    RecordListField(info, "EffectList.SlotName", &S::EffectList, &D::SlotName);
    RecordListField(info, "EffectList.StartEvent", &S::EffectList, &D::StartEvent);
    RecordListField(info, "EffectList.EndEvent", &S::EffectList, &D::EndEvent);
    return true;
}();
}  // namespace

void SkeletonEffectAddToSlot::Start() {
    if (!SkeletonAnimation) SkeletonAnimation = GetComponent<SkeletonAni>();
    // With no host or no records there is nothing to connect, so the component removes itself.
    if (!SkeletonAnimation || EffectList.empty()) {
        engine::Destroy(this);
        return;
    }
    SkeletonAni& host = *SkeletonAnimation;
    for (std::size_t i = 0; i < EffectList.size(); ++i) {
        SkeletonEffectData& e = EffectList[i];
        e.SetKong(kong);
        e.SetSkeletonAnimation(&host);
        e.SetKongChildArmature();
        // The host may outlive this component: reach the record through a handle.
        auto record = [self = engine::Ref<SkeletonEffectAddToSlot>(this), i]() -> SkeletonEffectData* {
            // The record is found by index on every call, because a pointer into `EffectList`
            // would dangle if the vector reallocated; the bounds check covers a list that has
            // shrunk.
            return self && i < self->EffectList.size() ? &self->EffectList[i] : nullptr;
        };
        // A name taken already stops the registration of this and every later record.
        if (!host.AddEventCallBack(e.StartEvent, [record](const engine::skeleton::EventObject& ev) {
                if (auto* r = record()) r->OnAddEffect(ev);
            }))
            break;
        if (!host.AddEventCallBack(e.EndEvent, [record](const engine::skeleton::EventObject& ev) {
                if (auto* r = record()) r->OnDeleteEffect(ev);
            }))
            break;
    }
}

}  // namespace game
