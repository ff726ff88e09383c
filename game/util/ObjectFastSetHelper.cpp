/*
 * Changes one property of an object found below a root. The setters that take a path go through
 * FindObject first and then act on the object or on the component it carries. SetHP reduces the
 * record to a fraction and leaves the rest to SetImageRate.
 */
#include "game/util/ObjectFastSetHelper.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/HPData.hpp"

namespace game {

void ObjectFastSetHelper::SetImageRate(engine::Transform* root, std::string_view path, float rate) {
    auto* obj = FindObject(root, path);
    if (!obj) return;
    if (auto* image = obj->GetComponent<engine::Image>()) image->fillAmount = rate;
}

// The bar shows current over maximum, so 30 of 120 fills a quarter of it.
void ObjectFastSetHelper::SetHP(engine::Transform* root, std::string_view path, const HPData& hp) {
    // A zero maximum would fill by NaN; an empty record shows an empty bar.
    const float rate = hp.HPMax() != 0 ? static_cast<float>(hp.HP) / static_cast<float>(hp.HPMax()) : 0.0f;
    SetImageRate(root, path, rate);
}

void ObjectFastSetHelper::SetText(engine::Transform* root, std::string_view path, std::string text) {
    auto* obj = FindObject(root, path);
    if (!obj) return;
    if (auto* label = obj->GetComponent<engine::Text>()) label->SetText(std::move(text));
}

void ObjectFastSetHelper::SetActive(engine::Transform* root, std::string_view path, bool active) {
    if (auto* obj = FindObject(root, path)) obj->SetActive(active);
}

void ObjectFastSetHelper::SetParent(engine::Transform& child, engine::Transform* parent) {
    child.SetParent(parent, true);
    // Has to follow the reparenting, which would otherwise overwrite the zero with the offset that
    // keeps the world placement.
    child.SetLocalPosition({0, 0, 0});
}

engine::GameObject* ObjectFastSetHelper::FindObject(engine::Transform* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* found = root->Find(path);
    return found ? &found->gameObject() : nullptr;
}

}  // namespace game
