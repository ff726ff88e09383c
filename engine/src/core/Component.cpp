/*
 * Gives components their calls for enabling, delayed calls, coroutines and destruction, and
 * forwards nearly all of them to the running Engine, which holds the queues. A component passes
 * itself as the owner, so the Engine can cancel its work by that key. The awoken and enable-called
 * flags keep OnEnable and OnDisable paired. Contact hooks left at their defaults are remembered
 * per type and thread.
 */
#include "engine/core/Component.hpp"

#include <cstdint>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
    return owner_->name();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake only the flag changes; ActivateComponent reads it later and calls OnEnable
    // then.
    if (!owner_ || !awoken_) return;
    if (on)
        Engine::Get().ActivateComponent(*this);
    else if (enableCalled_) {
        // Cleared before the hook, so a nested disable or destroy does not call OnDisable again.
        enableCalled_ = false;
        OnDisable();
    }
}

namespace {
// Per type slot, the contact hooks whose defaults ran; per thread, as engines on other threads
// deliver contacts too.
std::vector<std::uint8_t>& ContactHooksLeftAlone() {
    thread_local std::vector<std::uint8_t> marks;
    return marks;
}
}  // namespace

void Component::MarkContactHookUnused(ContactHook hook) const {
    SlotEntry(ContactHooksLeftAlone(), typeSlot()) |= hook;
}

bool Component::LeavesContactHookAlone(ContactHook hook) const {
    const auto& marks = ContactHooksLeftAlone();
    const std::uint32_t slot = typeSlot();
    // A slot past the end has had no mark recorded on this thread, so its hook counts as in use.
    return slot < marks.size() && (marks[slot] & hook);
}

std::string_view Component::TypeName() const {
    const TypeInfo* t = ComponentRegistry::Instance().Find(*this);
    return t ? std::string_view(t->name) : std::string_view();
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    // A repeat of 0 makes the call run once.
    Engine::Get().ScheduleInvoke(*this, std::move(name), delay, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> fn) {
    Engine::Get().ScheduleInvoke(*this, std::move(name), delay, repeatRate, std::move(fn));
}

void Component::CancelInvoke() {
    Engine::Get().CancelInvokes(*this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    std::string n(name);
    Engine::Get().CancelInvokes(*this, &n);
}

bool Component::IsInvoking(std::string_view name) const {
    return Engine::Get().HasInvoke(*this, name);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Get().AddRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    // An empty handle means all routines to StopRoutines, so without this test a stale or failed
    // start would stop every routine of the component.
    if (handle) Engine::Get().StopRoutines(*this, handle);
}

void Component::StopAllCoroutines() {
    Engine::Get().StopRoutines(*this, RoutineHandle{});
}

void Component::DestroySelfObject(float delay) {
    Destroy(owner_, delay);
}

}  // namespace engine
