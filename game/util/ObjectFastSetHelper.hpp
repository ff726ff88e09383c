#pragma once
// One-line setters for descendants found by "/"-separated path below a root. Missing roots,
// descendants or components make them do nothing.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class HPData;

class ObjectFastSetHelper {
  public:
    static void SetImageRate(engine::Transform* root, std::string_view path, float rate);
    static void SetHP(engine::Transform* root, std::string_view path, const HPData& hp);
    static void SetText(engine::Transform* root, std::string_view path, std::string text);
    static void SetActive(engine::Transform* root, std::string_view path, bool active);
    // Keeps the child's world placement, then puts it on the parent's origin.
    static void SetParent(engine::Transform& child, engine::Transform* parent);
    static engine::GameObject* FindObject(engine::Transform* root, std::string_view path);
};

}  // namespace game
