/*
 * Builds the tree of game objects, keeps active flags and scene pointers in step with it, and
 * hands components to the engine. A parent's child list or a scene's root list owns each object
 * made by Create, and callers get a plain reference. SetActive works in two passes: flags are
 * refreshed through the subtree first, then the engine is told about the components, so callbacks
 * see the refreshed flags. Both AddComponent overloads go through Attach, which registers the
 * component.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

// The Transform bypasses Attach, so its owner and type slot are set by hand, it is not registered
// with the engine here, and it counts as awoken and started from the beginning.
GameObject::GameObject(std::string name, std::size_t componentCapacity) : name_(std::move(name)) {
    components_.reserve(componentCapacity);
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->awoken_ = t->started_ = true;
    t->typeSlot_ = TypeSlot<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent, std::size_t componentCapacity) {
    Engine& engine = Engine::Get();
    std::unique_ptr<GameObject> o(new GameObject(std::move(name), componentCapacity));
    GameObject& ref = *o;
    ref.typeSlot_ = TypeSlot<GameObject>();
    if (parent) {
        GameObject& p = parent->gameObject();
        ref.parent_ = &p;
        ref.scene_ = p.scene_;
        p.children_.push_back(std::move(o));
        // Needs parent_ set first: an object created under an inactive parent must start inactive.
        ref.RefreshActiveInHierarchy();
    } else {
        Scene& s = engine.activeScene();
        ref.scene_ = &s;
        s.roots_.push_back(std::move(o));
    }
    return ref;
}

// The active scene wins when both scenes have a match. Gives null when no engine exists.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (auto* o = e->activeScene().Find(nameOrPath)) return o;
    return e->persistentScene().Find(nameOrPath);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = now;
    for (auto& ch : children_) ch->RefreshActiveInHierarchy();
}

void GameObject::PropagateActive(bool active) {
    Engine& e = Engine::Get();
    // Goes by index and rereads the size each turn, because a callback may add components and make
    // the vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c == transform_) continue;
        if (active)
            e.ActivateComponent(*c);
        else
            e.DeactivateComponent(*c);
        // A callback may have switched the object back.
        if (activeInHierarchy() != active) return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& ch = *children_[i];
        // A child that is switched off itself was inactive before and stays so, which leaves
        // nothing to report below it.
        if (ch.activeSelf_) ch.PropagateActive(active);
    }
}

void GameObject::SetSceneOfSubtree(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneOfSubtree(s);
}

// Under an inactive parent, SetActive(true) only records activeSelf_: was and now are both false,
// so no component is notified.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

// Slot 0 means the caller doesn't know the slot, and it is looked up from the component's dynamic
// type. Owner, slot and list entry are set before registration, so the engine receives a complete
// component.
void GameObject::Attach(std::unique_ptr<Component> c, std::uint32_t slot) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.typeSlot_ = slot ? slot : detail::TypeSlotOf(typeid(ref));
    components_.push_back(std::move(c));
    Engine::Get().RegisterComponent(ref);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Instance().Make(typeName);
    if (!c) {
        log::Error("AddComponent: unknown component type \"{}\" on \"{}\"", typeName, name_);
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = type.make ? type.make() : nullptr;
    if (!c) {
        log::Error("AddComponent: component type \"{}\" made nothing on \"{}\"", type.name, name_);
        return nullptr;
    }
    Component* raw = c.get();
    // A registered maker makes its own type; the name's address says so without comparing names.
    Attach(std::move(c), typeid(*raw).name() == type.type.name() ? type.slot : 0);
    return raw;
}

void Destroy(GameObject* object, float delay) {
    if (object) Engine::Get().ScheduleDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) Engine::Get().ScheduleDestroy(component, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Get().MoveToPersistent(*object);
}

}  // namespace engine
