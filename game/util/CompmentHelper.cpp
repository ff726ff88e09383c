/*
 * Wires click callbacks, starts scene changes and empties transforms. For a click, a UI button on
 * the object comes first; otherwise the registered wirers are tried in the order they were added
 * until one accepts. A wirer therefore has to be registered before the calls that rely on it, and
 * a callback that none accepts is dropped.
 */
#include "game/util/CompmentHelper.hpp"

#include "engine/ui/Button.hpp"
#include "game/scenes/SceneChange.hpp"

namespace game {

namespace {
std::vector<CompmentHelper::ButtonWirer>& Wirers() {
    static std::vector<CompmentHelper::ButtonWirer> wirers;
    return wirers;
}
}  // namespace

void CompmentHelper::AddButtonWirer(ButtonWirer wirer) {
    Wirers().push_back(std::move(wirer));
}

void CompmentHelper::SetButtonCall(engine::Transform* transform, std::function<void()> callback) {
    if (!transform) return;
    auto& obj = transform->gameObject();
    if (auto* button = obj.GetComponent<engine::Button>()) {
        button->onClick.AddListener(std::move(callback));
        return;
    }
    // The callback is passed on without being moved, so it is still intact for the next wirer
    // after a refusal.
    for (auto& wire : Wirers())
        if (wire(obj, callback)) return;
}

void CompmentHelper::SetButtonCall(engine::Transform* root, std::string_view path,
                                   std::function<void()> callback) {
    if (!root) return;
    // A path that finds nothing gives null, which the other overload ignores.
    SetButtonCall(path.empty() ? root : root->Find(path), std::move(callback));
}

void CompmentHelper::ScenceChange(engine::GameObject& obj, std::string_view sceneName) {
    if (obj.GetComponent<SceneChange>()) return;
    auto& change = obj.AddComponent<SceneChange>();
    change.SceneName = std::string(sceneName);
    change.StartLoadScene();
}

void CompmentHelper::SetZeroPos(engine::Transform& transform) {
    transform.SetLocalPosition({0, 0, 0});
}

void CompmentHelper::RemoveAllChildren(engine::Transform& transform) {
    // Takes child 0 each time because detaching shrinks the list. Destroying alone acts only at
    // the end of the frame, so without the detach the count would never reach 0.
    while (transform.childCount() > 0) {
        engine::Transform* child = transform.GetChild(0);
        child->SetParent(nullptr);
        engine::Destroy(&child->gameObject());
    }
}

}  // namespace game
