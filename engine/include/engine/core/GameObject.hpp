#pragma once
// A scene object: name, active flag, layer, a Transform, ordered components and ordered children.
// Children are owned by their parent; root objects by their scene.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Component;
class Transform;
class Scene;
struct TypeInfo;

class GameObject final : public Object {
  public:
    // Creates an object in the active scene (under `parent` when given); Awake/OnEnable run as
    // components are added. `componentCapacity` makes room for that many components, the
    // Transform included, so a builder that knows how many it adds grows the list once.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr,
                              std::size_t componentCapacity = 1);
    // Finds an active object by name, or by "/"-separated path from a root ("Root/Child").
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), TypeSlot<T>());
        return ref;
    }
    // Adds a component by its registered type name; nullptr (and a log line) for unknown names.
    Component* AddComponent(std::string_view typeName);
    // Adds a component of a registered type already looked up; nullptr if it makes none.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t) out.push_back(t);
        return out;
    }
    // The component as a T, or null: the answer dynamic_cast gives, read from the component's type
    // slot (lookups run for every new piece). (Base is a parameter so the checks wait until
    // Component is complete.)
    template <class T, class Base = Component>
    static T* As(Base* c) {
        if constexpr (std::is_base_of_v<Base, T>)
            return c->template Is<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `out` (emptied first, its storage kept).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T& GetOrAddComponent() {
        if (auto* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  private:
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;
    GameObject(std::string name, std::size_t componentCapacity);
    // `slot` is the component's type slot when the caller knows it (0: worked out here).
    void Attach(std::unique_ptr<Component> c, std::uint32_t slot = 0);
    void PropagateActive(bool active);
    // Works `activeInHierarchy_` out again from the parent's, here and below; called on every
    // change of an active flag or a parent, before any callback can look.
    void RefreshActiveInHierarchy();
    void SetSceneOfSubtree(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // this and every object above it active
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Marks an object (and its subtree) or a component for destruction at the end of the frame,
// or after `delay` seconds.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = As<T>(c.get()); t) out.push_back(t);
    for (auto& ch : children_) ch->AppendComponentsInChildren<T>(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    AppendComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
