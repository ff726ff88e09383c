/*
 * Subscribes to the armature's completion in Awake and, when it fires, unsubscribes, disposes of
 * the armature and destroys the whole scene object. Without an armature nothing is subscribed, so
 * the object stays until something else removes it or calls clear().
 */
#include "game/fx/SkeletonEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"

namespace game {

namespace EventType = engine::skeleton::EventType;

SHARDFALL_COMPONENT(SkeletonEffect) {
    type.Field("mArmature", &SkeletonEffect::mArmature);
}

void SkeletonEffect::Awake() {
    if (!mArmature) mArmature = GetComponent<engine::skeleton::ArmatureDisplay>();
    if (!mArmature) return;
    mArmature->AddEventListener(
        EventType::kComplete, this, kCompleteListener,
        [this](const std::string& t, const engine::skeleton::EventObject& e) { CallBackComplite(t, e); });
}

void SkeletonEffect::OnDestroy() {
    if (mArmature) mArmature->RemoveEventListener(EventType::kComplete, this, kCompleteListener);
}

void SkeletonEffect::CallBackComplite(const std::string&, const engine::skeleton::EventObject&) {
    clear();
}

void SkeletonEffect::clear() {
    if (auto* a = mArmature.get()) {
        a->RemoveEventListener(EventType::kComplete, this, kCompleteListener);
        a->Dispose(true);
    }
    // OnDestroy tests this handle, so clearing it keeps the listener from being removed a second
    // time.
    mArmature = nullptr;
    engine::Destroy(&gameObject());
}

}  // namespace game
