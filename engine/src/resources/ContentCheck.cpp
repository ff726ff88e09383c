/*
 * Runs a whole resource folder through the engine's own loaders and gathers what fails as text, so
 * one run can report many problems. Run lists the templates, scenes and assets, points the shared
 * resource root at the folder, parses each file, then lets the rules registered through AddRule
 * append their own errors. The template cache is cleared before and after, and the previous root
 * is put back at the end.
 */
#include "engine/resources/ContentCheck.hpp"

#include <algorithm>
#include <system_error>

#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Templates.hpp"
#include "engine/sdk/VideoDecoder.hpp"
#include "engine/ui/AnimationClip.hpp"
#include "engine/ui/Font.hpp"
#include "resources/TemplateCache.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& s, std::string_view tail) {
    // The size test comes first because the subtraction is unsigned and would wrap when the string
    // is shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

namespace {
std::vector<ContentCheck::Rule>& Rules() {
    // Built on first use, so AddRule also works from static initializers in other source files.
    static std::vector<ContentCheck::Rule> rules;
    return rules;
}
}  // namespace

void ContentCheck::AddRule(Rule rule) {
    Rules().push_back(std::move(rule));
}

std::vector<std::string> ContentCheck::Run(const fs::path& root, bool withRules) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {"content check: \"" + root.string() + "\" is not a folder"};

    std::vector<std::string> files, assets;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().lexically_relative(root).generic_string();
        if (EndsWith(rel, ".prefab.json") || EndsWith(rel, ".scene.json")) files.push_back(rel);
        if (EndsWith(rel, ".png") || EndsWith(rel, ".anim.json") || EndsWith(rel, ".ttf") ||
            EndsWith(rel, ".webm"))
            assets.push_back(rel);
    }
    // A listing error ends the loop early; the files found up to then are still checked.
    if (ec) errors.push_back("content check: cannot list \"" + root.string() + "\": " + ec.message());
    if (files.empty()) {
        errors.push_back("content check: \"" + root.string() +
                         "\" holds no templates or scenes; is it the game's "
                         "resource folder?");
        // The root and the cache are still untouched here, so there is nothing to restore.
        return errors;
    }
    // Directory order is unspecified; sorting keeps the errors in the same order from run to run.
    std::sort(files.begin(), files.end());
    std::sort(assets.begin(), assets.end());

    const fs::path previous = Resources::Root();
    Resources::SetRoot(root);
    // Entries cached under the previous root would otherwise stand in for this folder's files.
    Templates::ClearCache();
    for (const std::string& rel : files) {
        std::string error;
        if (EndsWith(rel, ".prefab.json")) {
            if (!Templates::Load(rel.substr(0, rel.size() - 12), &error)) errors.push_back(error);
        } else if (rel.rfind("scenes/", 0) == 0) {
            // "scenes/menu.scene.json" has 22 characters; 22 - 7 - 11 leaves the 4 of "menu".
            std::string name = rel.substr(7, rel.size() - 7 - 11);
            if (!Templates::LoadScene(name, &error)) errors.push_back(error);
        } else {
            errors.push_back(rel + ": scenes live in scenes/; this file is never loaded");
        }
    }
    for (const std::string& rel : assets) {
        std::string error;
        // A successful parse continues the loop; a failed read or parse falls through to the push
        // at the end.
        auto bytes = Resources::ReadFile(rel, "", error);
        if (bytes && EndsWith(rel, ".png")) {
            if (Texture2D::FromPngBytes(*bytes, error)) continue;
        } else if (bytes && EndsWith(rel, ".anim.json")) {
            if (AnimationClip::Parse(*bytes, error)) continue;
        } else if (bytes && EndsWith(rel, ".webm")) {
            // The house ads' clips: the game trusts them when it loads an ad, so they are checked here.
            if (sdk::VideoDecoder::Open(std::make_shared<const std::string>(std::move(*bytes)), nullptr,
                                        error))
                continue;
        } else if (bytes) {
            if (Font::FromBytes(std::move(*bytes), error)) continue;
        }
        errors.push_back(rel + ": " + error);
    }
    // Rules run before the root is restored, so resources they load come from the checked folder.
    if (withRules)
        for (const Rule& rule : Rules()) rule(errors);
    Templates::ClearCache();
    Resources::SetRoot(previous);
    return errors;
}

}  // namespace engine
