/*
 * Looks up a game object by bare name or by slash-separated path. A bare name is searched depth
 * first from the roots; a path picks a root by name and hands the rest to Transform::Find.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

namespace {
GameObject* FindByName(const GameObject& o, std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree, so testing activeSelf on the way down is enough.
    if (!includeInactive && !o.activeSelf()) return nullptr;
    if (o.name() == name) return const_cast<GameObject*>(&o);
    for (auto& ch : o.children())
        if (auto* f = FindByName(*ch, name, includeInactive)) return f;
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (auto& r : roots_)
            if (auto* f = FindByName(*r, nameOrPath, includeInactive)) return f;
        return nullptr;
    }
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    for (auto& r : roots_) {
        if (r->name() != rootName) continue;
        // For "/A" the rest is empty and Find returns the root itself. If this root fails, a later
        // one of the same name is tried.
        Transform* t = r->transform().Find(rest);
        if (t && (includeInactive || t->gameObject().activeInHierarchy())) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
