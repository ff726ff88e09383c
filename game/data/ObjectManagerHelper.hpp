#pragma once
// Copies objects the caller already holds, and keeps numbered sets of objects made from a template.
#include <map>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Transform;
}

namespace game {

class ObjectManagerHelper {
  public:
    using ObjectDic = std::map<int, engine::Ref<engine::GameObject>>;

    // A copy of `templateObj` under `parent`, active, named without "(Clone)". worldPosStay keeps the
    // template's world pose; otherwise its local pose is taken as local to `parent`.
    static engine::GameObject* CreateSceneObject(const engine::GameObject& templateObj,
                                                 engine::Transform* parent, bool worldPosStay);
    static engine::GameObject* CreateSceneObject(const engine::GameObject& templateObj);
    // From a template path; the active state is the template's.
    static engine::GameObject* CreateSceneObject(std::string_view templatePath);

    // Fills every index FromIndex..ToIndex the map lacks (or whose object is gone); others stay.
    static void AddNewObjectToDic(std::string_view PrefebPath, ObjectDic* dic, int FromIndex, int ToIndex);
    // Destroys and removes every entry outside FromIndex..ToIndex.
    static void ClearObjectInDicWithoutIndex(ObjectDic* dic, int FromIndex, int ToIndex);
    static void ClearObjectDic(ObjectDic* dic);

  private:
    static void DestroyAndRemove(ObjectDic& dic, bool (*drop)(int index, int from, int to), int from, int to);
};

}  // namespace game
