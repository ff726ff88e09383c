#pragma once
// Loads every template (*.prefab.json) and scene (*.scene.json) under a resource root and reports
// every file that does not load, one line each.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ContentCheck {
  public:
    static std::vector<std::string> Run(const std::filesystem::path& root);
};

}  // namespace engine
