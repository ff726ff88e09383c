#pragma once
// Loads templates into the scene and text resources as bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ResourceHelper {
  public:
    static engine::GameObject* Load(std::string_view name);
    // A new object from the template at `name`, named exactly as the template (no "(Clone)");
    // nullptr (with the engine's error line) when there is no such template.
    static engine::GameObject* LoadRes(std::string_view name);
    // The bytes of a text resource; `fileName` is cut before its first ".txt". None, with
    // "unsupport file type, name = " + fileName on the IO trace channel, when there is no such text.
    static std::optional<std::vector<std::uint8_t>> QueryFileContent(std::string_view fileName);

    // Removes every "(Clone)" from the object's name.
    static void StripCloneName(engine::GameObject& obj);
};

}  // namespace game
