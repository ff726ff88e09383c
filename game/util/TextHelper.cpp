/*
 * Looks up the object's engine::Text component and hands it the string; an empty string is still
 * set.
 */
#include "game/util/TextHelper.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void TextHelper::ChangeText(engine::GameObject* obj, const std::optional<std::string>& text) {
    if (!obj || !text) return;
    if (auto* label = obj->GetComponent<engine::Text>()) label->SetText(*text);
}

}  // namespace game
