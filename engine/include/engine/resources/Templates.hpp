#pragma once
// Templates (prefabs): "Level/Level1" is the file assets/Level/Level1.prefab.json. A file is parsed
// and checked once, then cached as a TemplateDescription; making objects from it never reads JSON.
// The JSON format is described in docs/architecture.md ("Resources and templates").
#include <string>
#include <string_view>

#include "engine/resources/TemplateDescription.hpp"

namespace engine {

class GameObject;
class Transform;

class Templates {
  public:
    // Builds the template's hierarchy (under `parent` when given), resolves its references, then
    // wakes it. nullptr and one error line when the template is missing or invalid.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Builds a description that is already loaded.
    static GameObject& Instantiate(const TemplateDescription& description, Transform* parent = nullptr);
    // Parsed, validated and cached. On failure returns nullptr and sets `error`, or logs the error
    // when `error` is null. The pointer stays valid until ClearCache (or the Engine's end).
    static const TemplateDescription* Load(std::string_view path, std::string* error = nullptr);
    // A scene: "LoginUI" is assets/scenes/LoginUI.scene.json, a JSON list of root objects.
    static const TemplateDescription* LoadScene(std::string_view name, std::string* error = nullptr);
    static bool Exists(std::string_view path);
    static void ClearCache();
};

}  // namespace engine
