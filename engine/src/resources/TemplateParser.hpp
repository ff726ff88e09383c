#pragma once
// Turns the JSON of a template or scene file into a TemplateDescription. Internal to
// engine/resources: Templates owns the cache and loads nested templates through `loadNested`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/TemplateDescription.hpp"

namespace engine::detail {

// Loads a nested template by resource path; nullptr and `error` when it cannot be loaded.
using NestedLoader =
    std::function<std::shared_ptr<const TemplateDescription>(std::string_view, std::string&)>;

// Parses the text of a file. On failure returns nullptr and sets `error` to one line naming the
// file and the JSON place ("Level/A.prefab.json: /children/0/components/1/speed: expected ...").
std::unique_ptr<TemplateDescription> ParseTemplate(std::string_view text, const std::string& path,
                                                   const std::string& file, bool isScene,
                                                   const NestedLoader& loadNested, std::string& error);

}  // namespace engine::detail
