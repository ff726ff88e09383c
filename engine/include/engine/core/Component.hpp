#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle hooks at fixed moments of the
// frame (see docs/architecture.md); `enabled` switches the frame hooks off.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    inline Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Registered type name ("" for unregistered types).
    std::string_view TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks' defaults mark the component, so the frame loop stops calling a hook its type
    // leaves alone (an override must not call these).
    virtual void Update() { skippedHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { skippedHooks_ |= kLateUpdateHook; }
    virtual void FixedUpdate() { skippedHooks_ |= kFixedUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The contact hooks' defaults mark their type (few types take contacts, and every piece of a
    // cut touches its neighbours), so deliveries pass over a type that leaves a hook alone; as
    // with the frame hooks, an override must not call these.
    enum ContactHook : std::uint8_t {
        kCollisionEnterHook = 1,
        kCollisionExitHook = 2,
        kTriggerEnterHook = 4,
        kTriggerExitHook = 8
    };
    virtual void OnCollisionEnter2D(const Collision2D&) { MarkContactHookUnused(kCollisionEnterHook); }
    virtual void OnCollisionExit2D(const Collision2D&) { MarkContactHookUnused(kCollisionExitHook); }
    virtual void OnTriggerEnter2D(Collider2D&) { MarkContactHookUnused(kTriggerEnterHook); }
    virtual void OnTriggerExit2D(Collider2D&) { MarkContactHookUnused(kTriggerExitHook); }
    // Whether this component's type is known to leave the contact hook alone.
    bool LeavesContactHookAlone(ContactHook hook) const;
    // Pointer messages for an object with an enabled 2D collider (see ColliderPointerEvents):
    // a press on it, the release after such a press wherever it happens, and a release over the
    // same collider (a click).
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    // Delayed calls: run `fn` after `delay` seconds of scaled time (then every `repeatRate` seconds
    // when it is > 0). They are cancelled when this component is destroyed.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Stepped routines, resumed once per frame after Update; stopped when this component goes.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Destroys this component's own object at the end of the frame (a common shorthand).
    void DestroySelfObject(float delay = 0);

  private:
    void MarkContactHookUnused(ContactHook hook) const;

    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool queuedForStart_ = false;
    enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    std::uint8_t skippedHooks_ = 0;  // frame hooks whose defaults ran
    std::size_t listIndex_ = 0;      // position in the engine's creation-order list
};

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {
// Inline: the frame loop and the renderers ask every frame.
Transform& Component::transform() const {
    return owner_->transform();
}
bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
