#include "engine/resources/ContentCheck.hpp"

#include <algorithm>
#include <system_error>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "resources/TemplateCache.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::vector<std::string> ContentCheck::Run(const fs::path& root) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {"content check: \"" + root.string() + "\" is not a folder"};

    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        if (EndsWith(rel, ".prefab.json") || EndsWith(rel, ".scene.json")) files.push_back(rel);
    }
    if (ec) errors.push_back("content check: cannot list \"" + root.string() + "\": " + ec.message());
    std::sort(files.begin(), files.end());

    const fs::path previous = Resources::Root();
    Resources::SetRoot(root);
    Templates::ClearCache();
    for (const std::string& rel : files) {
        std::string error;
        if (EndsWith(rel, ".prefab.json")) {
            if (!Templates::Load(rel.substr(0, rel.size() - 12), &error)) errors.push_back(error);
        } else if (rel.rfind("scenes/", 0) == 0) {
            std::string name = rel.substr(7, rel.size() - 7 - 11);
            if (!Templates::LoadScene(name, &error)) errors.push_back(error);
        } else {
            errors.push_back(rel + ": scenes live in scenes/; this file is never loaded");
        }
    }
    Templates::ClearCache();
    Resources::SetRoot(previous);
    return errors;
}

}  // namespace engine
