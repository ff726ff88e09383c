#pragma once
// Sets the label of an object that carries a UI text; anything missing makes it do nothing.
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class TextHelper {
  public:
    static void ChangeText(engine::GameObject* obj, const std::optional<std::string>& text);
};

}  // namespace game
