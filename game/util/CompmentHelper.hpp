#pragma once
// Reaching components, wiring buttons and emptying containers: the shortcuts the whole game uses.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace game {

class CompmentHelper {
  public:
    // Wires a click callback on an object that is not a UI button; true when it took the callback.
    // Widgets with their own click (object buttons, animated buttons) register one of these.
    using ButtonWirer = std::function<bool(engine::GameObject&, const std::function<void()>&)>;
    static void AddButtonWirer(ButtonWirer wirer);

    template <class T>
    static T& GetOrAddCompment(engine::GameObject& obj) {
        return obj.GetOrAddComponent<T>();
    }
    template <class T>
    static T& GetOrAddCompment(engine::Transform& transform) {
        return transform.gameObject().GetOrAddComponent<T>();
    }
    template <class T>
    static T& GetOrAddCompmentToObject(engine::GameObject& obj) {
        return obj.GetOrAddComponent<T>();
    }
    // The T of the descendant at `path` ("a/b"); null when either is missing.
    template <class T>
    static T* SaveGetCompment(const engine::Transform* transform, std::string_view path) {
        if (!transform) return nullptr;
        engine::Transform* found = transform->Find(path);
        return found ? found->gameObject().GetComponent<T>() : nullptr;
    }
    // Destroyed at the end of the frame, like every removal.
    template <class T>
    static void RemoveCompmentToObject(engine::GameObject& obj) {
        if (T* c = obj.GetComponent<T>()) engine::Destroy(c);
    }

    // A UI button keeps its earlier listeners; other click widgets follow their own rule.
    static void SetButtonCall(engine::Transform* transform, std::function<void()> callback);
    // The descendant at `path` (root itself for an empty path).
    static void SetButtonCall(engine::Transform* root, std::string_view path, std::function<void()> callback);
    static void SetZeroPos(engine::Transform& transform);
    // Starts a switch to `sceneName` through a SceneChange added to `obj`; an object that carries
    // one already is left to it.
    static void ScenceChange(engine::GameObject& obj, std::string_view sceneName);
    // Detaches every child at once (so counts drop now) and destroys it at the end of the frame.
    static void RemoveAllChildren(engine::Transform& transform);
};

}  // namespace game
