#pragma once
// A scene: a name and its root objects (owned).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Finds an object by name anywhere in the scene, or by "/" path from a root.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
