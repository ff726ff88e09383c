/*
 * Tops the list up to the wanted count with newly loaded objects, then switches the entries on or
 * off by their index.
 */
#include "game/util/ListFastSetHelper.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/ResourceHelper.hpp"

namespace game {

std::vector<engine::Ref<engine::Transform>> ListFastSetHelper::SetToCount(
    std::vector<engine::Ref<engine::Transform>>& list, int count, std::string_view path,
    engine::Transform* parent) {
    std::vector<engine::Ref<engine::Transform>> made;
    // Signed, so a list that is already long enough loads nothing: with 5 items and a count of 3,
    // the result is -2 and items 3 and 4 are just hidden.
    const int missing = count - static_cast<int>(list.size());
    for (int k = 0; k < missing; ++k) {
        engine::GameObject* obj = ResourceHelper::Load(path);
        if (!obj) continue;  // the loader has reported the bad path
        obj->transform().SetParent(parent, true);
        list.emplace_back(&obj->transform());
        made.emplace_back(&obj->transform());
    }
    // An entry whose get() is null is skipped but still takes up its index.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (auto* t = list[k].get()) t->gameObject().SetActive(static_cast<int>(k) < count);
    return made;
}

}  // namespace game
