#pragma once
// Loads every template (*.prefab.json) and scene (*.scene.json) under a resource root and reports
// every file that does not load, one line each.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentCheck {
  public:
    // Also decodes every picture (*.png), clip (*.anim.json), video (*.webm) and font (*.ttf), runs the rules
    // the game adds, and fails a root with no templates or scenes at all. `withRules` false leaves the game's
    // rules out (for engine content that is not a game's).
    static std::vector<std::string> Run(const std::filesystem::path& root, bool withRules = true);

    // A check of the game's own content (its level table, say), run with the resource root set to
    // the root being checked; it appends one line per problem. Rules live until the process ends.
    using Rule = std::function<void(std::vector<std::string>& errors)>;
    static void AddRule(Rule rule);
};

}  // namespace engine
