#pragma once
// One effect a host armature shows in a slot between two of its frame events: at `StartEvent` an
// armature made from `EffectTemplate` becomes the slot's child armature, at `EndEvent` a
// placeholder made from `kong` takes its place again. Templates are resource paths.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"

namespace game {

class SkeletonAni;

struct SkeletonEffectData {
    std::string EffectTemplate;
    std::string SlotName;
    std::string StartEvent;
    std::string EndEvent;

    engine::Ref<SkeletonAni> SkeletonAnimation;
    engine::Ref<engine::GameObject> ObjectAdded;
    engine::Ref<engine::GameObject> ObjectKong;
    engine::skeleton::Slot* slotRoot = nullptr;  // kept for reference only; never read
    std::string kong;

    void SetKong(const std::string& templatePath) { kong = templatePath; }
    void SetSkeletonAnimation(SkeletonAni* host) { SkeletonAnimation = host; }
    void SetKongChildArmature() {}
    void OnAddEffect(const engine::skeleton::EventObject& event);
    void OnDeleteEffect(const engine::skeleton::EventObject& event);

  private:
    static engine::skeleton::ArmatureDisplay* GetPartCompment(engine::GameObject* object);
    engine::skeleton::Slot* HostSlot() const;
};

}  // namespace game
